/*
 * Builds, tears down and rebuilds the simulated module from its document. The constructor wires
 * the rooms to one another over the shared context. The initial update resets the reports and
 * pop-ups, takes the document's facts and makes the frame buffer. Only with a buffer does it draw
 * the start screen, build every page's controls and show the start page. It always starts the
 * view's timers and pushes the state to the panel, and without a buffer it shows a memory message
 * instead of a frame.
 */
#include "simulator/simulate_view.h"

#include "display/frame_layout.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

constexpr EditionText kNoFrameMemory = {
    "内存不足，无法建立模块屏幕的显示缓冲区。",
    "Not enough memory for the module's screen buffer.",
};

} // namespace

// Members are made in their declaration order: input, pop-ups, pages, reports, serial, on-line. A
// room may take a reference to one made later but must not call it while being made. The serial
// connection is handed the view itself as its module steps.
CTavi_SimulateView::CTavi_SimulateView(ViewHosts hosts, ViewOptions options)
    : ctx_(hosts, options),
      input_(InputRooms{ctx_, *this, pages_, popups_, reports_}),
      popups_(ctx_, pages_, reports_),
      pages_(ctx_, reports_, input_, popups_),
      reports_(ctx_, pages_, popups_, serial_),
      serial_(ctx_, {pages_, popups_, reports_, input_, online_, *this}, std::move(options.serialDevice),
              std::move(options.serialIdentity), options.serialClock),
      online_(ctx_.hosts, serial_.ComPort(), serial_, ctx_.edition)
{
}

CTavi_SimulateView::~CTavi_SimulateView()
{
    // The control-data page lets go of the view before any of it goes.
    ctx_.hosts.panel.PanelSetView(nullptr);
    pages_.DeleteBodies();
    // Then the on-line connection (its download thread), the serial
    // connection (the port and its receive thread), the driver and the frame
    // buffer go with the members.
}

void CTavi_SimulateView::OnInitialUpdate()
{
    // The control-data page lets go of its selection before the controls it
    // names are deleted; PushStateToPanel gives the view back.
    ctx_.hosts.panel.PanelSetView(nullptr);
    reports_.ResetReportQueue();
    popups_.ClosePopupsForReload();
    ctx_.TakeDocumentFacts();
    ctx_.hosts.presenter.SetScrollSizes(ctx_.module.width, ctx_.module.height);
    // Without a buffer the pages are still reset but get no controls, while the timers and the
    // panel state go on as usual.
    bool screen = ctx_.MakeFrameBuffer();
    if (screen)
        DrawStartScreen();
    pages_.DeleteBodies();
    popups_.ResetPopups();
    pages_.ResetPages();
    for (uint16_t page = 0; screen && page < pages_.PageCount(); ++page)
        pages_.BuildPageBodies(page);
    pages_.History().Clear();
    if (screen)
        pages_.ShowStartPage();
    ctx_.hosts.presenter.StartTimer(kTimerTextCursor, kTextCursorPeriodMs);
    ctx_.hosts.presenter.StartTimer(kTimerFileWatch, kFileWatchPeriodMs);
    PushStateToPanel();
    // A touch module starts with its number keys on, any other with them off.
    numberKeyMode_ = ctx_.module.touchEnabled;
    if (screen)
        PresentFrame();
    else
        ctx_.hosts.dialogs.ShowMessage(Pick(ctx_.edition, kNoFrameMemory));
}

void CTavi_SimulateView::DrawStartScreen()
{
    CTavi_BackBMPDriver& driver = ctx_.driver;
    // Fills the whole screen; a 480x272 module gives the corners 0,0 and 479,271.
    driver.FillRect565(0, 0, uint16_t(ctx_.module.width - 1), uint16_t(ctx_.module.height - 1), kStartFillColor);
    driver.AllocBackupBuffer();
    driver.AllocLayerBuffers();
    ResourceFileHeader defaults;
    // Without a document the fonts come from a default-constructed header.
    const ResourceFileHeader& header = ctx_.doc ? ctx_.doc->Header() : defaults;
    // A font number of 0xFFFF is not set; each of the two fonts is checked on its own.
    for (uint16_t font : {header.fontA, header.fontB})
        if (font != 0xFFFF)
            driver.SetFont(font, 0xFFFF, 0, 0);
    driver.DrawPicture(0, 0, 0, 0);
}

void CTavi_SimulateView::PushStateToPanel()
{
    PanelSink& panel = ctx_.hosts.panel;
    bool loaded = ctx_.module.fileLoaded;
    uint8_t touch = ctx_.module.touchEnabled ? 1 : 0;
    panel.PanelSetFileLoaded(PanelPage::Download, loaded);
    panel.PanelSetTouchMode(PanelPage::Download, touch, 0);
    panel.PanelSetTouchMode(PanelPage::CtrlKey, touch, 0);
    panel.PanelSetTouchMode(PanelPage::NumKey, touch, 0);
    panel.PanelSetTouchMode(PanelPage::CtrlData, touch, 0);
    // Gives back the view that the initial update took from the panel, now that the controls it
    // names are rebuilt.
    panel.PanelSetView(this);
    panel.PanelSetFileLoaded(PanelPage::CtrlData, loaded);
    panel.PanelRefreshLists();
    // Only the download page gets the connect phase; the other pages get 0, as in
    // SetSimulatorMode.
    panel.PanelSetPortMode(PanelPage::Download, serial_.SimulatorMode(), ConnectPhase());
    panel.PanelSetPortMode(PanelPage::CtrlKey, serial_.SimulatorMode(), 0);
    panel.PanelSetPortMode(PanelPage::NumKey, serial_.SimulatorMode(), 0);
    panel.PanelSetPortMode(PanelPage::CtrlData, serial_.SimulatorMode(), 0);
}

} // namespace tavi
