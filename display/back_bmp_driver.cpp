/*
 * Builds the driver and passes its document-wide steps on to the parts that hold per-document
 * state.
 */
#include "display/back_bmp_driver.h"

#include <utility>

namespace tavi {

CTavi_BackBMPDriver::CTavi_BackBMPDriver(std::unique_ptr<RandomSource> random)
    : transitions_(buffers_, std::move(random))
{
}

// Leaves doc_ and pictures_ as they are; SetDocument sets those.
void CTavi_BackBMPDriver::ResetForDocument()
{
    buffers_.Release();
    painter_.ResetForDocument();
    text_.ResetForDocument();
}

void CTavi_BackBMPDriver::SetDocument(const CTavi_SimulateDoc* doc)
{
    doc_ = doc;
    pictures_.SetDocument(doc);
    text_.SetDocument(doc);
}

} // namespace tavi
