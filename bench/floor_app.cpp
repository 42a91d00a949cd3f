// The start-up floor: the least a Qt Widgets program does to show one window with one
// Japanese label in the interface fonts, the monospaced and the proportional one, as Quib's
// window uses both. Quib's start-up is measured against it.
#include "Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace {
QString Families(const QFont& font) {
    QStringList quoted;
    for (const QString& family : font.families())
        quoted << QLatin1Char('\'') + family + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}
} // namespace

int main(int, char** argv) {
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quib - 誕生日1945年8月15日"));
    window.resize(392, 294);
    QLabel label(&window);
    label.setFont(MsGothicFont());
    label.setText(QStringLiteral("身体 感情 知性 <span style=\"font-family:%1\">今日に戻す</span>")
                      .arg(Families(MsPGothicFont())));
    label.move(42, 216);
    window.show();
    return QApplication::exec();
}
