/*
 * Creates layouts, stacked widgets and inputs through the single include, so a header it fails to
 * bring in or a name outside lumetta::components stops the build; the run itself checks little
 * more than a few starting values.
 */
#include <QtTest>

#include "toolkit/lumetta.h"

// The history, layouts, stacks and value inputs, reached through the one
// top-level include and the package namespaces.
class tst_LayoutExports : public QObject
{
    Q_OBJECT
private slots:
    void names();
};

void tst_LayoutExports::names()
{
    QWidget parent;
    auto *layout = new lumetta::components::ExpandLayout(&parent);
    QCOMPARE(parent.layout(), layout);
    lumetta::components::FlowLayout flow;
    lumetta::components::VBoxLayout vBox(nullptr);
    QVERIFY(flow.hasHeightForWidth() && vBox.widgets.isEmpty());

    lumetta::components::PopUpAniStackedWidget popUp;
    lumetta::components::OpacityAniStackedWidget fade;
    lumetta::components::CheckBox box(QStringLiteral("Remove file"));
    lumetta::components::Slider slider(Qt::Horizontal);
    lumetta::components::ClickableSlider clickable;
    lumetta::components::HollowHandleStyle hollow;
    lumetta::components::CompactSpinBox spin;
    lumetta::components::DateTimeEdit dateTime;
    QCOMPARE(box.text(), QStringLiteral("Remove file"));
    QCOMPARE(slider.orientation(), Qt::Horizontal);
    QCOMPARE(spin.height(), 33);

    // qrouter() is called from lumetta itself, not from components. The test has pushed no route,
    // so the history must still be empty.
    QVERIFY(lumetta::qrouter().history().isEmpty());
}

QTEST_MAIN(tst_LayoutExports)
#include "tst_layout_exports.moc"
