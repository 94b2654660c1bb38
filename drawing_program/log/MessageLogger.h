#pragma once

#include "runtime/ErrorReporter.h"

#include <functional>
#include <string>
#include <string_view>

namespace vantrope {

// The message window as the logger needs it; the Qt window implements it.
class MessageWindow {
public:
    virtual ~MessageWindow() = default;
    // Shows the window modeless (loading it first when needed).
    virtual void showMessages() = 0;
    virtual const std::string& text() const = 0;
    virtual void setText(std::string text) = 0;
};

// CR LF, then each non-empty part: "Module; m", ", Routine; r", ", Mess#n",
// ", Description; d", ", x".
std::string messageLine(std::string_view module, std::string_view routine, std::string_view messNum,
                        std::string_view description, std::string_view extra);

// The text ended by a full stop, unless it ends a sentence already: for a
// description told whole, so no line ends "..., <more>" after a sentence.
std::string asSentence(std::string_view text);

// Error handlers report here; each report becomes one line of the message
// window unless the user switched messages off.
class MessageLogger : public runtime::ErrorReporter {
public:
    explicit MessageLogger(MessageWindow& window) : window_(window) {}

    // Asked on every message; the settings object answers once it exists.
    void setMessagesOff(std::function<bool()> messagesOff) { messagesOff_ = std::move(messagesOff); }

    void LogMessage(std::string_view module, std::string_view routine, std::string_view messNum,
                    std::string_view description, std::string_view extra);
    // The same line, shown even with messages switched off: for what the
    // user must learn (settings that will not be kept), not for errors.
    void LogNotice(std::string_view module, std::string_view description);

    void reportError(std::string_view module, std::string_view routine, std::string_view errorNumber,
                     std::string_view description, std::string_view other) override
    {
        LogMessage(module, routine, errorNumber, description, other);
    }

private:
    // Shows the window with the line added at the end.
    void show(const std::string& line);

    MessageWindow& window_;
    std::function<bool()> messagesOff_;
};

} // namespace vantrope
