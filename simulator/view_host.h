#pragma once
// The program around the simulation view, by concern: its window
// (ViewPresenter), its boxes and dialogs (ViewDialogs), the communication log
// (CommLogSink) and the control-panel pages (PanelSink). The view is given
// the four as ViewHosts; a host that serves all of them (the Qt program's,
// the tests' recording one) derives from ViewHost and is handed over whole.

#include "simulator/comm_log_sink.h"
#include "simulator/panel_sink.h"
#include "simulator/view_dialogs.h"
#include "simulator/view_presenter.h"

namespace tavi {

class ViewHost : public ViewPresenter, public ViewDialogs, public CommLogSink, public PanelSink {};

struct ViewHosts {
    ViewPresenter& presenter;
    ViewDialogs& dialogs;
    CommLogSink& log;
    PanelSink& panel;

    ViewHosts(ViewPresenter& p, ViewDialogs& d, CommLogSink& l, PanelSink& s)
        : presenter(p), dialogs(d), log(l), panel(s)
    {
    }
    ViewHosts(ViewHost& all) : ViewHosts(all, all, all, all) {} // NOLINT: one host serves all four
};

} // namespace tavi
