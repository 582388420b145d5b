/*
 * Builds the programming page's description of a connected module from the handshake answer. It is
 * a fixed head, then the series text with the model number, then firmware version, width, height
 * and capacity, then GUI RAM, each from the edition's format texts.
 */
#include "app/handshake_answer.h"

#include "app/panel_texts.h"

namespace tavi {
namespace {

// C and H have their own texts, and Mini and any value outside the enum fall through to the Mini
// text.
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

QString HandshakeAnswerText(const HandshakeAnswer& a, Edition edition)
{
    return PanelCodeText(edition, PanelText::AnswerHead) +
           QString::asprintf(Utf8(edition, TypeText(a.Series())).constData(), int(a.ModelNumber())) +
           QString::asprintf(Utf8(edition, PanelText::AnswerTail).constData(), unsigned(a.firmwareVersion), int(a.width),
                             int(a.height), unsigned(a.capacity)) +
           QString::asprintf(Utf8(edition, PanelText::AnswerRam).constData(), unsigned(a.guiRam));
}

} // namespace tavi
