#pragma once
// The document's messages in the two editions.

#include "platform/edition.h"

namespace tavi {

// No library beside the resource file. Chinese in both editions.
inline constexpr EditionText kNoFontLibBesideFile = {
    "资源文件所在文件夹内无系统矢量字库文件!!",
    "资源文件所在文件夹内无系统矢量字库文件!!",
};

inline constexpr EditionText kNoFontLibBesideProgram = {
    "工具软件文件夹内无系统矢量字库文件!!",
    "There is no system vector font file in the tool software folder!!",
};

// Begins with two blanks in both editions.
inline constexpr EditionText kAskCopyFontLib = {
    "  指定保存资源文件的文件夹内无系统矢量字库文件，请选择是否要从应用程序文件夹中拷贝相关文件至保存路径？",
    "  There is no system vector font library file in the specified folder to save the resource file. "
    "Please choose whether to copy the relevant files from the application folder to the save path.",
};

inline constexpr EditionText kFontLibCopyFailed = {
    "系统矢量字库文件拷贝失败，将使用应用程序文件夹中的字库!!",
    "Copying the system vector font library failed; the library in the application folder is used!!",
};

inline constexpr const char* kPortClosedText = "COM Close!";

// An opening that waits until the device's last close is done; %s is the device.
inline constexpr EditionText kPortWaitsForCloseText = {"等待 %s 关闭后打开...", "Waiting for %s to close before opening..."};

} // namespace tavi
