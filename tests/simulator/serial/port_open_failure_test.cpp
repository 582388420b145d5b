// The "Unable to open port" message: the device and the reason in the
// edition's language, the system's text for the errors we have no words
// for, and the remedy for a refused permission naming the device's group.

#include "simulator/serial/port_open_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tavi {
namespace {

// Only the errno and the status differ from case to case. The default baud of 9600 never appears
// in an expected text, while each rate-refused case expects its own baud in the message.
ComOpenAttempt Failed(int error, SerialOpenStatus status = SerialOpenStatus::CannotOpen, uint32_t baud = 9600)
{
    // The string in the open result is left empty, so every expected text names the device from
    // the path passed to PortOpenFailureText, not from the attempt.
    return {{status, "", error}, baud};
}

TEST(PortOpenFailure, ReasonAndRemedyInTheEditionsLanguage)
{
    // group is the device's group. Among these cases, the usermod remedy is expected only for
    // EACCES with "dialout" or "uucp". "root", an empty group, or "dialout" with another error
    // adds no remedy.
    struct Case {
        const char* name;
        Edition edition;
        ComOpenAttempt attempt;
        const char* group;
        const char* text;
    };
    // Each text is the heading line, then the path, a colon (full-width in Chinese) and the
    // reason. An error with no wording of its own falls back to the system's text: alone in
    // English, and in Chinese as the error's number with that text in brackets. An attempt that
    // opened but did not start, with error 0, shows the path with no reason.
    const Case cases[] = {
        {"missing", Edition::English, Failed(ENOENT), "",
         "Unable to open port\n/dev/ttyUSB0: No such device: it is not plugged in, or the path is mistyped."},
        {"missing, Chinese", Edition::Chinese, Failed(ENOENT), "",
         "无法打开端口\n/dev/ttyUSB0：设备不存在：没有插入，或路径有误。"},
        {"no permission, group dialout", Edition::English, Failed(EACCES), "dialout",
         "Unable to open port\n/dev/ttyUSB0: Permission denied.\n"
         "The device belongs to the group \"dialout\". Add your user to it:\n"
         "    sudo usermod -aG dialout $USER\nthen log out and log in again."},
        {"no permission, Chinese", Edition::Chinese, Failed(EACCES), "uucp",
         "无法打开端口\n/dev/ttyUSB0：没有访问权限。\n该设备属于用户组“uucp”。请把当前用户加入该组：\n"
         "    sudo usermod -aG uucp $USER\n然后注销并重新登录。"},
        {"no permission, root's device", Edition::English, Failed(EPERM), "root",
         "Unable to open port\n/dev/ttyUSB0: Permission denied."},
        {"no permission, group unknown", Edition::English, Failed(EACCES), "",
         "Unable to open port\n/dev/ttyUSB0: Permission denied."},
        {"in use", Edition::English, Failed(EBUSY), "dialout",
         "Unable to open port\n/dev/ttyUSB0: The device is in use by another program."},
        {"in use, Chinese", Edition::Chinese, Failed(EBUSY), "", "无法打开端口\n/dev/ttyUSB0：设备正被其他程序占用。"},
        {"no hardware", Edition::English, Failed(ENXIO), "",
         "Unable to open port\n/dev/ttyUSB0: The device is not there (no hardware or no driver behind it)."},
        {"rate refused", Edition::English, Failed(EINVAL, SerialOpenStatus::RateRefused, 256000), "dialout",
         "Unable to open port\n/dev/ttyUSB0: The device does not take 256000 baud."},
        {"rate refused, Chinese", Edition::Chinese, Failed(EINVAL, SerialOpenStatus::RateRefused, 128000), "",
         "无法打开端口\n/dev/ttyUSB0：设备不支持 128000 波特率。"},
        {"an error without words of ours", Edition::English, Failed(EPROTO), "",
         "Unable to open port\n/dev/ttyUSB0: Protocol error."},
        {"an error without words of ours, Chinese", Edition::Chinese, Failed(EPROTO), "",
         "无法打开端口\n/dev/ttyUSB0：系统错误 71（Protocol error）。"},
        {"not a serial device", Edition::English, Failed(ENOTTY), "",
         "Unable to open port\n/dev/ttyUSB0: This path is not a serial device."},
        {"opened, but not started", Edition::English, Failed(0, SerialOpenStatus::Opened), "",
         "Unable to open port\n/dev/ttyUSB0"},
    };
    // The case name is streamed into the failure message, so a failing row can be told apart from
    // the others.
    for (const Case& c : cases)
        EXPECT_EQ(PortOpenFailureText(c.edition, "/dev/ttyUSB0", c.attempt, c.group), c.text) << c.name;
}

} // namespace
} // namespace tavi
