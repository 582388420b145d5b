/*
 * Answers the document's questions with modal dialogs run through the main window's runner and
 * passes its messages, summary, port text and rebuild request on to the main window.
 */
#include "app/qt_document_host.h"

#include "app/app_main_frame.h"
#include "app/dialog_frame.h"
#include "app/mem_cache_dlg.h"
#include "app/msg_dlg.h"

namespace tavi {

bool QtDocumentHost::AskUseMemoryCache()
{
    CMemCacheDlg dialog(frame_.Locale(), DialogParent(&frame_)); // at start-up the window is not shown yet
    // Cancelling, or accepting with any choice other than 1, answers no.
    return frame_.Runner()(dialog) == QDialog::Accepted && dialog.Choice() == 1;
}

// The third button says yes, the OK button no.
bool QtDocumentHost::AskYesNo(const std::string& text)
{
    const Edition edition = frame_.Locale().edition;
    CMsgDlg dialog(frame_.Locale(), DialogParent(&frame_));
    dialog.SetPrompt(QString::fromStdString(text));
    dialog.ShowThirdButton(CodeText(edition, TextId::AnswerYes));
    dialog.UseOkCaption(CodeText(edition, TextId::AnswerNo));
    // OK closes with Result 0 and Cancel does not close with Accepted, so both answer no; only the
    // third button gives 1.
    return frame_.Runner()(dialog) == QDialog::Accepted && dialog.Result() == 1;
}

void QtDocumentHost::ShowMessage(const std::string& text)
{
    frame_.ShowMessage(QString::fromStdString(text));
}

void QtDocumentHost::ShowResourceSummary(const ResourceSummary& summary)
{
    frame_.ShowResourceSummary(summary);
}

void QtDocumentHost::SetPortStatusText(const std::string& text)
{
    frame_.SetPortStatusText(QString::fromStdString(text));
}

void QtDocumentHost::RunInitialUpdate()
{
    frame_.RunViewInitialUpdate();
}

} // namespace tavi
