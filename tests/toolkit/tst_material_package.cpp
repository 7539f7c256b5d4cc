/*
 * Checks that the names in the material namespace are the toolkit's own classes and not separate
 * types. The static_asserts settle this while compiling, so a wrong alias stops the build; the one
 * test then creates a menu and a line edit through the aliases at run time.
 */
#include "toolkit/components/material/material.h"

#include <QtTest>
#include <type_traits>

namespace m = lumetta::components::material;

// The package offers its modules' classes under their own names.
static_assert(std::is_same_v<m::AcrylicMenu, AcrylicMenu>);
static_assert(std::is_same_v<m::AcrylicLineEditMenu, AcrylicLineEditMenu>);
static_assert(std::is_same_v<m::AcrylicCheckableMenu, AcrylicCheckableMenu>);
static_assert(std::is_same_v<m::AcrylicCheckableSystemTrayMenu, AcrylicCheckableSystemTrayMenu>);
static_assert(std::is_same_v<m::AcrylicSystemTrayMenu, AcrylicSystemTrayMenu>);
// is_same_v compares types, not templates, so the template is checked through one instance, here
// with LineEdit as its argument.
static_assert(std::is_same_v<m::AcrylicLineEditBase<LineEdit>, lumetta::AcrylicLineEditBase<LineEdit>>);
static_assert(std::is_same_v<m::AcrylicLineEdit, AcrylicLineEdit>);
static_assert(std::is_same_v<m::AcrylicSearchLineEdit, AcrylicSearchLineEdit>);
static_assert(std::is_same_v<m::AcrylicComboBox, AcrylicComboBox>);
static_assert(std::is_same_v<m::AcrylicComboBoxSettingCard, AcrylicComboBoxSettingCard>);
static_assert(std::is_same_v<m::AcrylicEditableComboBox, AcrylicEditableComboBox>);
static_assert(std::is_same_v<m::AcrylicWidget<QFrame>, lumetta::AcrylicWidget<QFrame>>);
static_assert(std::is_same_v<m::AcrylicBrush, lumetta::AcrylicBrush>);
static_assert(std::is_same_v<m::AcrylicFlyoutView, AcrylicFlyoutView>);
static_assert(std::is_same_v<m::AcrylicFlyoutViewBase, AcrylicFlyoutViewBase>);
static_assert(std::is_same_v<m::AcrylicFlyout, AcrylicFlyout>);
static_assert(std::is_same_v<m::AcrylicToolTip, AcrylicToolTip>);
static_assert(std::is_same_v<m::AcrylicToolTipFilter, AcrylicToolTipFilter>);

class tst_MaterialPackage : public QObject
{
    Q_OBJECT
private slots:
    void namesWork();
};

void tst_MaterialPackage::namesWork()
{
    m::AcrylicMenu menu;
    // The cast gives null for a view of another class, so this shows that the menu was built with
    // the acrylic list.
    QVERIFY(qobject_cast<AcrylicMenuActionListWidget *>(menu.view));
    m::AcrylicLineEdit edit;
    // A line edit that was just constructed has no completer menu yet.
    QVERIFY(!edit.completerMenu());
}

QTEST_MAIN(tst_MaterialPackage)
#include "tst_material_package.moc"
