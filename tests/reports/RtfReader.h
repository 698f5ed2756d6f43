#pragma once
// A small RTF reader for the tests: checks the structure of a saved report
// and gives back its text.

#include <QByteArray>
#include <QString>

#include <set>
#include <string>
#include <vector>

namespace brivna::test {

// What the tokenizer makes of an RTF file.
struct RtfReading {
    bool balanced = true;
    std::set<std::string> unknownWords;
    QString text;  // the body's text, \par as CR LF, bold runs between « and » when marked
    QString fontTable;
    std::set<std::string> words;
    std::vector<QString> pictures;  // the hexadecimal data of each picture group
};

// Reads RTF as a reader does: a control word is a backslash, letters, an
// optional signed number and one delimiter (a blank is eaten, anything else
// is kept); the font and colour tables and pictures are destinations, not
// text; \uN? is one character and its fallback is skipped.
inline RtfReading readRtf(const QByteArray& rtf, bool markBold)
{
    static const std::set<std::string> known = {
        "rtf",      "ansi",     "ansicpg", "deff",  "uc",      "fonttbl", "f",     "fmodern",  "fprq",
        "fcharset", "colortbl", "red",     "green", "blue",    "pard",    "plain", "fs",       "cf",
        "b",        "par",      "u",       "pict",  "pngblip", "picw",    "pich",  "picwgoal", "pichgoal"};
    RtfReading r;
    int depth = 0;
    int destinationDepth = 0;  // the depth at which a table began, 0 outside one
    QString* destination = nullptr;
    QString ignored;
    bool bold = false;
    const QString content = QString::fromLatin1(rtf);
    auto put = [&](QChar c) {
        if (destinationDepth)
            (destination ? *destination : ignored) += c;
        else
            r.text += c;
    };
    for (qsizetype i = 0; i < content.size();) {
        const QChar c = content[i];
        if (c == u'{') {
            ++depth;
            ++i;
        } else if (c == u'}') {
            if (--depth < 0)
                r.balanced = false;
            if (destinationDepth && depth < destinationDepth) {
                destinationDepth = 0;
                destination = nullptr;
            }
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            ++i;
        } else if (c == u'\\') {
            const QChar next = i + 1 < content.size() ? content[i + 1] : QChar();
            if (!next.isLetter()) {
                put(next);
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < content.size() && content[j].isLetter())
                ++j;
            const std::string word = content.mid(i + 1, j - i - 1).toStdString();
            qsizetype k = j;
            if (k < content.size() && content[k] == u'-')
                ++k;
            while (k < content.size() && content[k].isDigit())
                ++k;
            const QString parameter = content.mid(j, k - j);
            if (k < content.size() && content[k] == u' ')
                ++k;
            i = k;
            r.words.insert(word);
            if (!known.count(word))
                r.unknownWords.insert(word);
            if (word == "fonttbl") {
                destinationDepth = depth;
                destination = &r.fontTable;
            } else if (word == "pict") {
                destinationDepth = depth;
                r.pictures.emplace_back();
                destination = &r.pictures.back();
            } else if (word == "colortbl") {
                destinationDepth = depth;
                destination = nullptr;
            } else if (word == "par") {
                put(u'\r');
                put(u'\n');
            } else if (word == "u") {
                put(QChar(char16_t(parameter.toShort())));
                ++i;  // the fallback character
            } else if (word == "b" && markBold) {
                const bool on = parameter != QLatin1String("0");
                if (on != bold)
                    put(on ? u'«' : u'»');
                bold = on;
            }
        } else {
            put(c);
            ++i;
        }
    }
    if (depth != 0)
        r.balanced = false;
    return r;
}

}  // namespace brivna::test
