/*
 * Finds a type's descriptor in a class table and builds a control from its record, tying the
 * control to that descriptor.
 */
#include "controls/body_class.h"

namespace tavi {

const BodyClass* FindBodyClass(std::span<const BodyClass> table, uint8_t type)
{
    // Codes outside this program's table are refused first, and rows without a build function are
    // skipped.
    if (!IsBodyType(type))
        return nullptr;
    for (const BodyClass& c : table)
        if (c.type == type && c.build)
            return &c;
    return nullptr;
}

std::unique_ptr<CTavi_BodyGlo> BuildBody(std::span<const BodyClass> table, const BodyRecord& record,
                                         const BodyContext& context)
{
    const BodyClass* bodyClass = FindBodyClass(table, record.Type());
    if (!bodyClass)
        return nullptr;
    std::unique_ptr<CTavi_BodyGlo> body = bodyClass->build(record, context);
    if (body)
        body->SetClass(bodyClass);
    return body;
}

} // namespace tavi
