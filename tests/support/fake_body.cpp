#include "tests/support/fake_body.h"

#include <array>

#include "display/back_bmp_driver.h"
#include "resource/module_packet.h"

namespace tavi::test {
namespace {

FakeBody& AsFake(CTavi_BodyGlo& body)
{
    return static_cast<FakeBody&>(body);
}

const FakeBody& AsFake(const CTavi_BodyGlo& body)
{
    return static_cast<const FakeBody&>(body);
}

std::unique_ptr<CTavi_BodyGlo> BuildFake(const BodyRecord& record, const BodyContext& context)
{
    auto body = std::make_unique<FakeBody>();
    StoreCommonFields(*body, record, context);
    ByteReader r = record.Reader();
    body->color = r.U16BeAt(11);
    body->Init();
    body->tail16 = r.U16BeAt(13);
    body->flag = r.U8At(15);
    body->frame = r.U8At(16);
    return body;
}

uint16_t Tail16(const CTavi_BodyGlo& body)
{
    return AsFake(body).tail16;
}

BodyTypeRow BarRow()
{
    BodyTypeRow row{0x10, BuildFake};
    row.valueBoxId = Tail16;
    return row;
}

BodyTypeRow AnimationRow()
{
    BodyTypeRow row{0x12, BuildFake};
    row.showTimerPeriod = [](const CTavi_BodyGlo& b) -> uint32_t { return AsFake(b).tail16; };
    row.stopTimerOnRelease = true;
    return row;
}

BodyTypeRow TouchAreaRow()
{
    BodyTypeRow row{0x20, BuildFake};
    row.isFocused = [](const CTavi_BodyGlo& b) { return AsFake(b).flag != 0; };
    row.frameWidth = [](const CTavi_BodyGlo& b) { return AsFake(b).frame; };
    return row;
}

BodyTypeRow NumberBoxRow()
{
    BodyTypeRow row{0x22, BuildFake};
    row.markValueBox = [](CTavi_BodyGlo& box, uint16_t bar) { AsFake(box).linkedBar = bar; };
    row.drawValueText = [](CTavi_BodyGlo& box) { ++AsFake(box).valueTextDraws; };
    return row;
}

const std::array<BodyTypeRow, 4> kFakeRows = {BarRow(), AnimationRow(), TouchAreaRow(), NumberBoxRow()};

void PutU16Be(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

} // namespace

void FakeBody::Draw()
{
    Updated = 0;
    if (IsHidden() || !Driver)
        return;
    ++draws;
    Driver->FillRect565(uint16_t(X0), uint16_t(Y0), uint16_t(X1), uint16_t(Y1), color);
}

std::span<const BodyTypeRow> FakeBodyTable()
{
    return kFakeRows;
}

std::vector<uint8_t> FakeBodyPayload(uint8_t type, uint16_t id, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1,
                                     uint16_t color, uint16_t tail16, uint8_t flag, uint8_t frame)
{
    std::vector<uint8_t> p{type};
    for (uint16_t v : {id, x0, y0, x1, y1, color, tail16})
        PutU16Be(p, v);
    p.push_back(flag);
    p.push_back(frame);
    return p;
}

std::vector<uint8_t> FakeBodyFrame(uint8_t type, uint16_t id, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1,
                                   uint16_t color, uint16_t tail16, uint8_t flag, uint8_t frame)
{
    return EncodeFrame(0xE0, FakeBodyPayload(type, id, x0, y0, x1, y1, color, tail16, flag, frame));
}

} // namespace tavi::test
