#include "app/handshake_answer.h"

#include "app/panel_texts.h"
#include "platform/byte_reader.h"

namespace tavi {
namespace {

constexpr uint16_t kSeriesC = 0xAAAA;
constexpr uint16_t kSeriesH = 0xBBBB;

PanelText TypeText(ModuleSeries series)
{
    switch (series) {
    case ModuleSeries::C: return PanelText::AnswerTypeC;
    case ModuleSeries::H: return PanelText::AnswerTypeH;
    case ModuleSeries::Mini: break;
    }
    return PanelText::AnswerTypeMini;
}

QByteArray Utf8(Edition edition, PanelText id)
{
    return PanelCodeText(edition, id).toUtf8();
}

} // namespace

ModuleSeries HandshakeAnswer::Series() const
{
    const uint16_t series = uint16_t(moduleType >> 16);
    if (series == kSeriesC)
        return ModuleSeries::C;
    return series == kSeriesH ? ModuleSeries::H : ModuleSeries::Mini;
}

std::optional<HandshakeAnswer> DecodeHandshakeAnswer(std::span<const uint8_t> data)
{
    if (data.size() < kHandshakeAnswerSize)
        return std::nullopt;
    const ByteReader in(data);
    HandshakeAnswer answer;
    answer.firmware = in.U32LeAt(0);
    answer.moduleType = in.U32LeAt(8);
    answer.width = in.U16LeAt(16);
    answer.height = in.U16LeAt(18);
    answer.capacity = in.U32LeAt(20);
    answer.guiRam = in.U32LeAt(28);
    return answer;
}

QString HandshakeAnswerText(const HandshakeAnswer& a, Edition edition)
{
    return PanelCodeText(edition, PanelText::AnswerHead) +
           QString::asprintf(Utf8(edition, TypeText(a.Series())).constData(), int(a.ModelNumber())) +
           QString::asprintf(Utf8(edition, PanelText::AnswerTail).constData(), unsigned(a.firmware), int(a.width),
                             int(a.height), unsigned(a.capacity)) +
           QString::asprintf(Utf8(edition, PanelText::AnswerRam).constData(), unsigned(a.guiRam));
}

} // namespace tavi
