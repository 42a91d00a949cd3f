// The start-up floor: the least a Qt Widgets program does to show one window with one
// Japanese label in the interface fonts, the monospaced and the proportional one, as Quib's
// window uses both. Quib's start-up is measured against it.
//
// Built a second time with FLOOR_MENU_BAR: the same window under a menu bar with Quib's menu
// titles, which are drawn in the desktop's own font. A Japanese title there needs a Japanese
// face of the desktop's choosing (fontconfig's first Japanese sans-serif), which may be none of
// the interface fonts; the peak memory bench compares Quib with both floors.
#include "Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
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
#ifdef FLOOR_MENU_BAR
    QMainWindow window;
    for (const QString& title :
         {QStringLiteral("File(&F)"), QStringLiteral("日付変更(&E)"), QStringLiteral("About(&A)")})
        window.menuBar()->addMenu(title);
    auto* client = new QWidget;
    client->setFixedSize(392, 275);
    window.setCentralWidget(client);
#else
    QWidget window;
    window.resize(392, 294);
    QWidget* client = &window;
#endif
    window.setWindowTitle(QStringLiteral("Quib - 誕生日1945年8月15日"));
    QLabel label(client);
    label.setFont(MsGothicFont());
    label.setText(QStringLiteral("身体 感情 知性 <span style=\"font-family:%1\">今日に戻す</span>")
                      .arg(Families(MsPGothicFont())));
    label.move(42, 216);
    window.show();
    return QApplication::exec();
}
