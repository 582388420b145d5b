/*
 * Builds a control from its record through the first matching factory row. The row array has no
 * entries, so BodyTypeTable offers none to find.
 */
#include "simulator/body_factory.h"

#include <array>

namespace tavi {
namespace {

// Filled in as the control classes arrive, one row per class.
constexpr std::array<BodyTypeRow, 0> kBodyTypes{};

} // namespace

std::span<const BodyTypeRow> BodyTypeTable()
{
    return kBodyTypes;
}

const BodyTypeRow* FindBodyType(std::span<const BodyTypeRow> table, uint8_t type)
{
    if (!IsBodyType(type))
        return nullptr;
    // A row with the type but without a build function is passed over.
    for (const BodyTypeRow& row : table)
        if (row.type == type && row.build)
            return &row;
    return nullptr;
}

std::unique_ptr<CTavi_BodyGlo> BuildBody(std::span<const BodyTypeRow> table, const BodyRecord& record,
                                         const BodyContext& context)
{
    const BodyTypeRow* row = FindBodyType(table, record.Type());
    if (!row)
        return nullptr;
    return row->build(record, context);
}

} // namespace tavi
