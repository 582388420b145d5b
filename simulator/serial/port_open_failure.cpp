/*
 * Builds the message shown when a serial port fails to open: a heading line, then the device path,
 * then a reason, and for a permission error a hint to join the device's group. The reason comes
 * from the first check that matches: a refused baud rate, then the table of known errno values,
 * then the system's own text. Every text is a pair with one wording per edition.
 */
#include "simulator/serial/port_open_failure.h"

#include <cerrno>
#include <cstring>

namespace tavi {
namespace {

constexpr EditionText kCannotOpen = {"无法打开端口", "Unable to open port"};

struct ErrorReason {
    // A one-error entry leaves the second slot zero, and the match below skips zeros, so a zero
    // error never matches the filler.
    int errors[2]; // one or two errno values; 0 fills
    EditionText text;
};

// The errors opening a serial device meets in practice.
const ErrorReason kReasons[] = {
    {{ENOENT}, {"设备不存在：没有插入，或路径有误。", "No such device: it is not plugged in, or the path is mistyped."}},
    {{EACCES, EPERM}, {"没有访问权限。", "Permission denied."}},
    {{EBUSY}, {"设备正被其他程序占用。", "The device is in use by another program."}},
    {{ENXIO, ENODEV}, {"设备不存在（没有硬件或驱动）。", "The device is not there (no hardware or no driver behind it)."}},
    {{EIO}, {"输入/输出错误：设备没有响应。", "Input/output error: the device does not answer."}},
    {{EISDIR}, {"该路径是文件夹，不是设备。", "This path is a folder, not a device."}},
    {{ENOTDIR}, {"路径中有一段不是文件夹。", "A part of the path is not a folder."}},
    {{ENAMETOOLONG}, {"路径过长。", "The path is too long."}},
    {{ELOOP}, {"路径中的符号链接过多。", "The path has too many symbolic links."}},
    {{EMFILE, ENFILE}, {"打开的文件过多。", "Too many files are open."}},
    {{EAGAIN}, {"设备暂时不可用。", "The device is not available for now."}},
    {{ENOTTY}, {"该路径不是串口设备。", "This path is not a serial device."}},
};

// The Chinese edition puts its own words and the error's number before the
// system's text, which is English.
constexpr const char* kSystemErrorChinese = "系统错误 ";

constexpr EditionText kRateRefused = {"设备不支持 %s 波特率。", "The device does not take %s baud."};
constexpr EditionText kJoinGroup = {
    "该设备属于用户组“%s”。请把当前用户加入该组：\n    sudo usermod -aG %s $USER\n然后注销并重新登录。",
    "The device belongs to the group \"%s\". Add your user to it:\n    sudo usermod -aG %s $USER\n"
    "then log out and log in again."};

std::string SystemText(int error)
{
    char buffer[256] = {};
    // The returned pointer may point into buffer or at a static string, so it is copied into the
    // result before buffer goes out of scope.
    return strerror_r(error, buffer, sizeof buffer);
}

// The pattern with every "%s" replaced by the value.
std::string Fill(const char* pattern, const std::string& value)
{
    std::string text = pattern;
    // The next search starts after the inserted value, so a value that contains "%s" is not
    // replaced again; kJoinGroup has two "%s", and both get the group name.
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

std::string Reason(Edition edition, const ComOpenAttempt& attempt)
{
    // A refused rate is checked first because its message names the baud, whatever error the
    // attempt carries.
    if (attempt.result.status == SerialOpenStatus::RateRefused)
        return Fill(Pick(edition, kRateRefused), std::to_string(attempt.baud));
    for (const ErrorReason& reason : kReasons) {
        for (int error : reason.errors) {
            if (error != 0 && error == attempt.result.error)
                return Pick(edition, reason.text);
        }
    }
    const std::string system = SystemText(attempt.result.error);
    if (edition == Edition::English)
        return system + ".";
    // An unknown error shows its number and, in full-width parentheses, the system's text.
    return kSystemErrorChinese + std::to_string(attempt.result.error) + "（" + system + "）。";
}

bool IsPermissionError(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace

std::string PortOpenFailureText(Edition edition, const std::string& device, const ComOpenAttempt& attempt,
                                const std::string& deviceGroup)
{
    std::string text = std::string(Pick(edition, kCannotOpen)) + "\n" + device;
    // A refused rate with error 0 still goes on to get a reason.
    if (attempt.result.error == 0 && attempt.result.status != SerialOpenStatus::RateRefused)
        return text; // opened, but its receive thread did not start
    text += edition == Edition::Chinese ? "：" : ": ";
    text += Reason(edition, attempt);
    // Joining root's group is no remedy, and without a group there is none to name.
    if (attempt.result.status != SerialOpenStatus::RateRefused && IsPermissionError(attempt.result.error) &&
        !deviceGroup.empty() && deviceGroup != "root") {
        text += '\n';
        text += Fill(Pick(edition, kJoinGroup), deviceGroup);
    }
    return text;
}

} // namespace tavi
