/*
 * Checks at compile time that names exported by the widgets package and by the components package
 * are the same types as the originals, so a wrong alias stops the build. A small runtime test then
 * builds two widgets through the outer package.
 */
#include <QtTest>

#include "toolkit/components/components.h"

#include <type_traits>

// Each exported name is the very type of its module, reachable through both packages.
#define SAME(Name, Type)                                                                 \
    static_assert(std::is_same_v<lumetta::components::widgets::Name, Type>, #Name);     \
    static_assert(std::is_same_v<lumetta::components::Name, Type>, #Name)

SAME(PushButton, ::PushButton);
// The one row where the exported name differs from the type behind it.
SAME(TogglePushButton, ::ToggleButton);
SAME(DropDownToolButton, ::DropDownToolButton);
SAME(SplitWidgetBase, ::SplitWidgetBase);
SAME(PillToolButton, ::PillToolButton);
SAME(RoundMenu, ::RoundMenu);
SAME(MenuAnimationType, lumetta::MenuAnimationType);
SAME(IconWidget, ::IconWidget);
SAME(HorizontalSeparator, ::HorizontalSeparator);
SAME(VerticalSeparator, ::VerticalSeparator);
SAME(ToolTipFilter, lumetta::ToolTipFilter);
SAME(SmoothScrollDelegate, lumetta::SmoothScrollDelegate);

class tst_ButtonExports : public QObject
{
    Q_OBJECT
private slots:
    void namesAreUsable()
    {
        lumetta::components::PrimaryPushButton button(QStringLiteral("Download"));
        lumetta::components::HorizontalSeparator separator;
        QCOMPARE(QString::fromLatin1(button.metaObject()->className()), QStringLiteral("PrimaryPushButton"));
        // The separator is never shown, so its height of 3 has to be set during construction.
        QCOMPARE(separator.height(), 3);
    }
};

QTEST_MAIN(tst_ButtonExports)
#include "tst_button_exports.moc"
