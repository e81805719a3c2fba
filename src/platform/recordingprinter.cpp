/*
 * Keeps a log of printer calls and a simulated print position. Setters pass through recordSet,
 * which logs the request whether or not it is accepted, and they change the current value only on
 * acceptance. printText and line copy the current position and colour into their entries, so a
 * setting affects only what is recorded after it.
 */
#include "platform/recordingprinter.h"

QList<RecordingPrinter::Op> RecordingPrinter::printed() const
{
    QList<Op> out;
    for (const Op &op : m_ops) {
        if (op.kind == Op::PrintText)
            out.append(op);
    }
    return out;
}

QList<RecordingPrinter::Op> RecordingPrinter::lines() const
{
    QList<Op> out;
    for (const Op &op : m_ops) {
        if (op.kind == Op::Line)
            out.append(op);
    }
    return out;
}

bool RecordingPrinter::recordSet(Setting setting, const QString &value, bool refused)
{
    Op op;
    op.kind = Op::Set;
    op.setting = setting;
    op.text = value;
    // Both the setter's own check and the scripted mask must agree. Refusing FontSize, value 2 in
    // the enum, sets mask 4, and later sizes are then logged with accepted false.
    op.accepted = !refused && (m_refused & bit(setting)) == 0;
    m_ops.append(op);
    return op.accepted;
}

bool RecordingPrinter::setScaleMode(int mode)
{
    if (!recordSet(Setting::ScaleMode, QString::number(mode), mode != 2))
        return false;
    m_scaleMode = mode;
    return true;
}

bool RecordingPrinter::setFontName(const QString &name)
{
    const bool refused = name.isEmpty() || m_refusedNames.contains(name);
    if (!recordSet(Setting::FontName, name, refused))
        return false;
    m_fontName = name;
    return true;
}

bool RecordingPrinter::setFontSize(double points)
{
    // The negated comparison also refuses NaN, which a plain points <= 0.0 would let through.
    if (!recordSet(Setting::FontSize, QString::number(points), !(points > 0.0)))
        return false;
    m_fontSize = points;
    return true;
}

bool RecordingPrinter::setFontBold(bool bold)
{
    if (!recordSet(Setting::FontBold, bold ? QStringLiteral("true") : QStringLiteral("false"), false))
        return false;
    m_bold = bold;
    return true;
}

bool RecordingPrinter::setFontItalic(bool italic)
{
    if (!recordSet(Setting::FontItalic, italic ? QStringLiteral("true") : QStringLiteral("false"), false))
        return false;
    m_italic = italic;
    return true;
}

bool RecordingPrinter::setForeColor(const QColor &color)
{
    if (!recordSet(Setting::ForeColor, color.name(), !color.isValid()))
        return false;
    m_color = color;
    return true;
}

int RecordingPrinter::printText(const QString &text)
{
    Op op;
    op.kind = Op::PrintText;
    op.text = text;
    op.x = m_x;
    op.y = m_y;
    op.color = m_color;
    op.fontName = m_fontName;
    const auto failure = m_failures.constFind(text);
    // A scripted failure returns before the position moves, so a retry starts at the same place.
    if (failure != m_failures.constEnd()) {
        op.result = failure.value();
        m_ops.append(op);
        return op.result;
    }
    m_ops.append(op);
    // One line per line break, the way the real printer counts them.
    qsizetype lineCount = 1;
    // "a\r\nb\n" counts 3: the pair is one break and the final line feed another. With a line
    // height of 12, m_y grows by 36.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            ++lineCount;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        }
    }
    m_x = 0.0;
    m_y += m_lineHeight * double(lineCount);
    return NoError;
}

void RecordingPrinter::line(double x2, double y2)
{
    Op op;
    op.kind = Op::Line;
    op.x = m_x;
    op.y = m_y;
    op.x2 = x2;
    op.y2 = y2;
    op.color = m_color;
    m_ops.append(op);
    // The end point becomes the position, so successive calls draw a connected path.
    m_x = x2;
    m_y = y2;
}

int RecordingPrinter::endDoc()
{
    Op op;
    op.kind = Op::EndDoc;
    op.result = m_endDocError;
    m_ops.append(op);
    // Failed calls count too: outputFailure() needs a nonzero count before it gives its reason.
    ++m_endDocs;
    return m_endDocError;
}
