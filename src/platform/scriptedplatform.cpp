#include "platform/scriptedplatform.h"

ScriptedPlatform::ScriptedPlatform(QString dir, QString baseName)
    : m_dir(std::move(dir)), m_baseName(std::move(baseName)),
      m_now(QDate(2001, 1, 17), QTime(9, 5))
{
}

int ScriptedPlatform::messageBox(const QString &prompt, int style, const QString &title)
{
    m_messages.append({prompt, style, title, m_busy});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // Unscripted: the first button of the box.
    return (style & 7) == MsgBox::StyleYesNo ? MsgBox::Yes : MsgBox::Ok;
}

void ScriptedPlatform::setBusyPointer()
{
    ++m_busyCalls;
    m_busy = true;
}

void ScriptedPlatform::setDefaultPointer()
{
    ++m_defaultCalls;
    m_busy = false;
}

void ScriptedPlatform::endProgram()
{
    m_ended = true;
}
