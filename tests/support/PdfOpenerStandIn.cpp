/*
 * Points the ".pdf" file class at a command that records its argument, then puts the old class
 * name back. The constructor saves and replaces the association, a test opens a PDF through the
 * shell, and waitForOpenedArgument() polls the record file that the command writes.
 */
#include "support/PdfOpenerStandIn.h"

#if JUCE_WINDOWS

#    ifndef NOMINMAX
#        define NOMINMAX
#    endif
#    include <windows.h>

#    include <cwchar>

namespace tarvolo::test
{
namespace
{
constexpr const wchar_t* standInClass = L"TarvoloTest.Guide";

// The file classes as the shell reads them (HKEY_CLASSES_ROOT): the default
// value of a key, creating the key when setting.
juce::String classDefault (const juce::String& key)
{
    // One wide character is held back from the size, so the text always ends in a zero. A missing
    // key or a longer value gives an empty string.
    wchar_t text[512] = {};
    DWORD bytes = sizeof (text) - sizeof (wchar_t);
    if (RegGetValueW (HKEY_CLASSES_ROOT, key.toWideCharPointer(), nullptr, RRF_RT_REG_SZ, nullptr, text, &bytes) !=
        ERROR_SUCCESS)
        return {};
    return juce::String (text);
}

bool setClassDefault (const juce::String& key, const juce::String& value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW (HKEY_CLASSES_ROOT, key.toWideCharPointer(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                         nullptr) != ERROR_SUCCESS)
        return false;
    const auto* text = value.toWideCharPointer();
    // REG_SZ data counts its closing zero: the 17 characters of standInClass take 36 bytes.
    const auto bytes = (DWORD) ((wcslen (text) + 1) * sizeof (wchar_t));
    const bool ok =
        RegSetValueExW (handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*> (text), bytes) == ERROR_SUCCESS;
    RegCloseKey (handle);
    return ok;
}
} // namespace

PdfOpenerStandIn::PdfOpenerStandIn (const juce::File& recordFile)
    : record (recordFile),
      previousPdfClass (classDefault (".pdf"))
{
    // (A fresh Wine prefix opens PDFs with winebrowser, which would hand them to
    // the Linux desktop.)
    installed = setClassDefault (".pdf", juce::String (standInClass)) &&
        setClassDefault (juce::String (standInClass) + "\\shell\\open\\command",
                         "C:\\windows\\system32\\cmd.exe /c echo [\"%1\"]> \"" + record.getFullPathName() + "\"");
}

PdfOpenerStandIn::~PdfOpenerStandIn()
{
    // The old class goes back first, so ".pdf" never names a deleted key.
    setClassDefault (".pdf", previousPdfClass);
    RegDeleteTreeW (HKEY_CLASSES_ROOT, standInClass);
}

juce::String PdfOpenerStandIn::waitForOpenedArgument() const
{
    // echo ends its line with the newline, so seeing one means the argument is complete. After a
    // timeout the result is whatever the file holds, empty if there is none.
    for (int i = 0; i < 1000 && ! record.loadFileAsString().containsChar ('\n'); ++i)
        juce::Thread::sleep (10);
    return record.loadFileAsString().trim();
}
} // namespace tarvolo::test

#endif
