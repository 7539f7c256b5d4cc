// The yardstick of the start-up bench: a bare Qt Widgets window of the main
// window's size, which says "first-paint" on its standard output when it has
// first been painted (when CADMORA_REPORT_FIRST_PAINT is set).
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(240, 244, 249));
        if (!m_reported && qEnvironmentVariableIsSet("CADMORA_REPORT_FIRST_PAINT")) {
            m_reported = true;
            std::fputs("first-paint\n", stdout);
            std::fflush(stdout);
        }
    }

private:
    bool m_reported = false;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(960, 773);
    window.show();
    return app.exec();
}
