// The control panel's typed requests: the code each carries, and what the
// view does with the requests it handles so far.

#include <gtest/gtest.h>

#include "simulator/panel_request.h"
#include "tests/simulator/command_rig.h"

namespace tavi::test {
namespace {

// Pairs a request with the command code PanelCommandOf must return for it; codes are compared by
// value, so the table below is the whole mapping under test.
struct CodeCase {
    PanelRequest request;
    PanelCommand code;
};

TEST(PanelRequestCodes, EachRequestCarriesThePanelsCode)
{
    // Some variants take their code from a field: NumberKeys gives 5 for true and 6 for false,
    // Select gives 11 for id 100 but 12 for 0xFFFF, and UDisk gives 106 or 107 by its flag, while
    // Download gives 30 either way.
    const CodeCase cases[] = {
        {panel::Connect{2}, PanelCommand(1)},
        {panel::Erase{true}, PanelCommand(2)},
        {panel::ResetGui{}, PanelCommand(3)},
        {panel::Key{0x5A, KeyAction::Release}, PanelCommand(4)},
        {panel::NumberKeys{true}, PanelCommand(5)},
        {panel::NumberKeys{false}, PanelCommand(6)},
        {panel::WriteValue{7}, PanelCommand(10)},
        {panel::Select{100}, PanelCommand(11)},
        {panel::Select{0xFFFF}, PanelCommand(12)},
        {panel::SwitchPage{3}, PanelCommand(13)},
        {panel::ReadValue{100}, PanelCommand(14)},
        {panel::SyncClock{}, PanelCommand(15)},
        {panel::Download{false}, PanelCommand(30)},
        {panel::Download{true}, PanelCommand(30)},
        {panel::OpenClosePort{}, PanelCommand(103)},
        {panel::UDisk{true, {}}, PanelCommand(106)},
        {panel::UDisk{false, {}}, PanelCommand(107)},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(PanelCommandOf(c.request), c.code) << "request index " << c.request.index();
}

// Each test starts from a CommandRig whose module opened; SetUp stops the test at once otherwise.
struct PanelRequests : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(rig.opened); }
    CommandRig rig;
};

TEST_F(PanelRequests, AValueWriteWritesTheSelectedControlAndSaysWhetherItWasSent)
{
    // With the port closed the write is handled but not sent, yet the selected control still takes
    // the value.
    EXPECT_EQ(rig.view->OnPanelCmd(panel::WriteValue{0x1234, {.selectedId = kValueBody}}), (PanelAnswer{true, false}))
        << "port closed";
    EXPECT_EQ(static_cast<FakeBody&>(rig.Body(kValueBody)).color, 0x1234);

    // The line is opened and the view put in USB mode before the second write, which is then
    // expected to go out as exactly one write.
    ASSERT_TRUE(rig.OpenFakeLine());
    rig.view->OnModuleUsbMode();
    EXPECT_EQ(rig.view->OnPanelCmd(panel::WriteValue{0x0042, {.selectedId = kValueBody}}), (PanelAnswer{true, true}));
    ASSERT_EQ(rig.Writes().size(), 1u);
    // Only the third byte of that single write is checked.
    EXPECT_EQ(rig.Writes()[0][2], 0xE5);
}

TEST_F(PanelRequests, ThePortButtonRunsTheMenusOpenClose)
{
    // No port has been chosen, so the request is handled, the host shows one message and the port
    // stays closed.
    EXPECT_EQ(rig.view->OnPanelCmd(panel::OpenClosePort{}), (PanelAnswer{true, false}));
    EXPECT_EQ(rig.host.messages.size(), 1u) << "no port chosen yet";
    EXPECT_FALSE(rig.view->PortOpen());
}

TEST_F(PanelRequests, TheDownloadsEndReopensThePortOnlyAfterAUartSession)
{
    ASSERT_TRUE(rig.OpenFakeLine());
    // Download is refused in soft simulation, and in UART mode Download{false} is still refused;
    // only Download{true} after UART mode is handled.
    EXPECT_EQ(rig.view->OnPanelCmd(panel::Download{true}), PanelAnswer{}) << "soft simulation";
    rig.view->OnModuleUartMode();
    EXPECT_EQ(rig.view->OnPanelCmd(panel::Download{false}), PanelAnswer{}) << "progress needs the programming page";
    EXPECT_EQ(rig.view->OnPanelCmd(panel::Download{true}), (PanelAnswer{true, false}));
    EXPECT_FALSE(rig.view->PortOpen()) << "closed, a second's wait, reopened";
    // runningTimers maps a timer id to its interval in milliseconds; the reopen timer is then
    // fired by hand, as no event loop runs here.
    EXPECT_EQ(rig.host.runningTimers[kTimerPortReopen], 1000u);
    rig.view->OnTimer(kTimerPortReopen);
    EXPECT_TRUE(rig.view->PortOpen());
}

// In soft simulation with the port closed every request acts on the
// simulated module alone: handled, and nothing goes to the line.
TEST_F(PanelRequests, OnlineRequestsActOnTheSimulatedModuleAndSendNothingWithThePortClosed)
{
    // Clears what the host recorded while the rig was set up, so only this test's effects are
    // checked.
    rig.host.Clear();
    for (const PanelRequest& r : {PanelRequest{panel::Key{0x0D}}, PanelRequest{panel::Connect{1}},
                                  PanelRequest{panel::Select{kValueBody}}, PanelRequest{panel::SyncClock{}},
                                  PanelRequest{panel::UDisk{true, {}}}, PanelRequest{panel::ReadValue{kValueBody}}})
        EXPECT_EQ(rig.view->OnPanelCmd(r), (PanelAnswer{true, false})) << "request index " << r.index();
    EXPECT_TRUE(rig.Writes().empty());

    EXPECT_EQ(rig.view->OnPanelCmd(panel::SwitchPage{1}), (PanelAnswer{true, false}));
    EXPECT_EQ(rig.view->CurrentPage(), 1) << "the simulated screen switches";
    EXPECT_EQ(rig.view->OnPanelCmd(panel::NumberKeys{true}), (PanelAnswer{true, false}));
    EXPECT_TRUE(rig.view->NumberKeyMode());
    EXPECT_EQ(rig.view->OnPanelCmd(panel::Erase{false}), PanelAnswer{}) << "refused: no connect before it";
}

} // namespace
} // namespace tavi::test
