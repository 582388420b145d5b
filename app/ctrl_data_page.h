#pragma once
// The control panel's control-data page: the control list of all pages with
// the chosen control's kind, page state and value fields, the buttons that
// write, read, select and deselect it, and the page switch. The rules are the
// presenter's (app/ctrl_data_presenter.h); this widget shows them and hands
// the user's entries in. Its requests go to the target the program sets; with
// none they go nowhere.

#include <array>
#include <memory>

#include <QWidget>

#include "app/ctrl_data_presenter.h"
#include "app/dialog_runner.h"
#include "app/edition_texts.h"
#include "simulator/body_query.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavi {

class CTavi_SimulateView;

class CCtrlDataPage : public QWidget, private CtrlDataRequests {
public:
    CCtrlDataPage(const AppLocale& locale, DialogRunner runner, QWidget* parent = nullptr);
    ~CCtrlDataPage() override;

    // ---- The view's pushes

    void SetView(const CTavi_SimulateView* view);
    // The same over any query (tests).
    void SetQuery(std::unique_ptr<BodyQuery> query);
    void SetFileLoaded(bool loaded);
    void SetTouchMode(uint8_t touch);
    void SetPortMode(uint8_t mode);
    void RefreshLists();
    void UpdateGuiState();
    void RefreshValue(uint16_t id);

    // Where the buttons' requests go; none: nowhere.
    void SetRequestTarget(CtrlDataRequests* target) { target_ = target; }
    const CtrlDataPresenter& Presenter() const { return presenter_; }

private:
    void BuildWidgets();
    QWidget* BuildValueGroups();
    QWidget* BuildButtons();
    QWidget* BuildGuiSwitch();
    void Connect();
    void Render();
    void RenderLists();
    CtrlDataEntries Entries() const;
    void ShowMessage(const std::optional<std::string>& message);

    // CtrlDataRequests: on to the target.
    void WriteValue(uint32_t value, const CtrlDataFields& fields) override;
    void Select(uint16_t id) override;
    void Deselect() override;
    void SwitchPage(uint16_t page) override;
    void ReadValue(uint16_t id) override;

    AppLocale locale_;
    DialogRunner runner_;
    CtrlDataPresenter presenter_;
    std::unique_ptr<BodyQuery> query_;
    CtrlDataRequests* target_ = nullptr;

    QComboBox* ctrlList_ = nullptr;
    QLabel* kindText_ = nullptr;
    QLineEdit* pageState_ = nullptr;
    QButtonGroup* radios_ = nullptr;
    std::array<QRadioButton*, 2> radio_{};
    QLineEdit* integer_ = nullptr;
    QLineEdit* real_ = nullptr;
    QLineEdit* text_ = nullptr;
    std::array<QLineEdit*, 4> data_{};
    QPushButton* setValue_ = nullptr;
    QPushButton* select_ = nullptr;
    QPushButton* deselect_ = nullptr;
    QPushButton* readValue_ = nullptr;
    QComboBox* pageList_ = nullptr;
    QPushButton* guiSwitch_ = nullptr;
};

} // namespace tavi
