/*
 * Builds the summary of the open resource file by filling the edition's format texts with the
 * decoded header fields, the file size and the RAM need, then appending the touch text and the
 * mode caption. Without an open file it gives the edition's no-file text instead.
 */
#include "app/resource_summary_text.h"

#include "app/panel_texts.h"

namespace tavi {
namespace {

constexpr uint32_t kMegabyte = 1048576;

QString Format(Edition edition, PanelText id, auto... values)
{
    // The edition's text is used as a printf-style format, so each value's type must match its
    // conversion; that is why the callers cast to int or unsigned.
    return QString::asprintf(PanelCodeText(edition, id).toUtf8().constData(), values...);
}

// Modes beyond those the edition names have no caption.
QString ModeCaption(uint8_t mode, Edition edition)
{
    constexpr PanelText kModes[] = {PanelText::Mode0, PanelText::Mode1, PanelText::Mode2, PanelText::Mode3};
    // Modes 0 to 3 map to their texts; mode 4 or above gives an empty caption.
    return mode < std::size(kModes) ? PanelCodeText(edition, kModes[mode]) : QString();
}

} // namespace

QString ResourceSummaryText(const ResourceSummary& summary, Edition edition)
{
    if (!summary.fileOpen)
        return PanelCodeText(edition, PanelText::NoFileOpened);
    const ResourceFileHeader h = DecodeHeader(summary.header);
    const unsigned size = summary.fileSize;
    // The file-size line gets whole megabytes and the exact byte count: 3000000 bytes gives 2 and
    // 3000000, since the division truncates.
    return Format(edition, PanelText::SummarySize, int(h.width), int(h.height)) +
           Format(edition, PanelText::SummaryFileSize, size / kMegabyte, size) +
           Format(edition, PanelText::SummaryItems, int(h.itemCount)) +
           Format(edition, PanelText::SummaryPages, int(h.pageCount)) +
           Format(edition, PanelText::SummaryStartPage, int(h.startPage)) +
           Format(edition, PanelText::SummaryBaud, unsigned(h.baudRate)) +
           Format(edition, PanelText::SummaryRam, unsigned(summary.ramNeed)) +
           PanelCodeText(edition, h.touchEnabled ? PanelText::TouchEnable : PanelText::TouchDisable) +
           ModeCaption(h.resourceMode, edition);
}

} // namespace tavi
