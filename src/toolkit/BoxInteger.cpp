#include "BoxInteger.h"

#include "Exceptions.h"
#include "StrUtils.h"

#include <QLineEdit>

QString NarrowDigits(const QString& text) {
    QString narrow = text;
    for (QChar& c : narrow) {
        const char16_t code = c.unicode();
        if (code >= u'０' && code <= u'９')
            c = QChar(u'0' + (code - u'０'));
        else if (code == u'－' || code == u'\u2212')
            c = QLatin1Char('-');
        else if (code == u'＋')
            c = QLatin1Char('+');
        else if (code == u'\u3000')
            c = QLatin1Char(' ');
    }
    return narrow;
}

int BoxInteger(const QLineEdit* box) {
    const QString text = box->text();
    const QString narrow = NarrowDigits(text);
    // Text that is no integer once narrowed was none before either: the conversion of the text
    // as shown raises the error with the user's own characters in it.
    if (narrow != text) {
        try {
            return StrToInt(narrow.toStdString());
        } catch (const EConvertError&) {
        }
    }
    return StrToInt(text.toStdString());
}
