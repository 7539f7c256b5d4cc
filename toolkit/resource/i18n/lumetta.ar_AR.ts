<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar_AR">
<context>
    <name>AMPMFormatter</name>
    <message>
        <source>AM</source>
        <translation>AM</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>PM</translation>
    </message>
</context>
<context>
    <name>AMTimePicker</name>
    <message>
        <source>AM</source>
        <translation>AM</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>PM</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>ساعة</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>دقائق</translation>
    </message>
    <message>
        <source>second</source>
        <translation>ثانية</translation>
    </message>
</context>
<context>
    <name>TimePicker</name>
    <message>
        <source>hour</source>
        <translation>ساعة</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>دقائق</translation>
    </message>
    <message>
        <source>second</source>
        <translation>ثانية</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Edit Color</source>
        <translation>تعديل اللون</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>احمر</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>اخضر</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>ازرق</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>الشفافية</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>حسنا</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>ColorPickerButton</name>
    <message>
        <source>Choose </source>
        <translation>اختر </translation>
    </message>
</context>
<context>
    <name>CustomColorSettingCard</name>
    <message>
        <source>Custom color</source>
        <translation>لون مخصص</translation>
    </message>
    <message>
        <source>Default color</source>
        <translation>اللون الافتراضي</translation>
    </message>
    <message>
        <source>Choose color</source>
        <translation>اختر لونًا</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>OK</source>
        <translation>حسنا</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>OK</source>
        <translation>حسنا</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>OK</source>
        <translation>حسنا</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>FolderListDialog</name>
    <message>
        <source>Choose folder</source>
        <translation>إختر الملف</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>تم</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the folder?</source>
        <translation>هل أنت متأكد أنك تريد حذف المجلد؟</translation>
    </message>
    <message>
        <source>If you delete the </source>
        <translation>إذا قمت بحذف </translation>
    </message>
    <message>
        <source> folder and remove it from the list, the folder will no longer appear in the list, but will not be deleted.</source>
        <translation> المجلد وإزالته من القائمة، فلن يظهر المجلد مرة أخرى في القائمة، ولكن لن يتم حذفه.</translation>
    </message>
</context>
<context>
    <name>FolderListSettingCard</name>
    <message>
        <source>Add folder</source>
        <translation>إضافة مجلد</translation>
    </message>
    <message>
        <source>Choose folder</source>
        <translation>اختر مجلدًا</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the folder?</source>
        <translation>هل أنت متأكد أنك تريد حذف المجلد؟</translation>
    </message>
    <message>
        <source>If you delete the </source>
        <translation>إذا حذفت المجلد </translation>
    </message>
    <message>
        <source> folder and remove it from the list, the folder will no longer appear in the list, but will not be deleted.</source>
        <translation> وأزلته من القائمة، فلن يظهر المجلد في القائمة بعد الآن، ولكن لن يتم حذفه.</translation>
    </message>
</context>
<context>
    <name>LineEditMenu</name>
    <message>
        <source>Cut</source>
        <translation>قص</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>لصق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>تراجع</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>تحديد الكل</translation>
    </message>
</context>
<context>
    <name>TextEditMenu</name>
    <message>
        <source>Cut</source>
        <translation>قص</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>لصق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>تحديد الكل</translation>
    </message>
</context>
<context>
    <name>SwitchSettingCard</name>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>NavigationPanel</name>
    <message>
        <source>Open Navigation</source>
        <translation>فتح التنقل</translation>
    </message>
    <message>
        <source>Close Navigation</source>
        <translation>إغلاق التنقل</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
</context>
<context>
    <name>PipsPager</name>
    <message>
        <source>Previous Page</source>
        <translation>الصفحة السابقة</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>الصفحة التالية</translation>
    </message>
</context>
<context>
    <name>HorizontalPipsPager</name>
    <message>
        <source>Previous Page</source>
        <translation>الصفحة السابقة</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>الصفحة التالية</translation>
    </message>
</context>
<context>
    <name>VerticalPipsPager</name>
    <message>
        <source>Previous Page</source>
        <translation>الصفحة السابقة</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>الصفحة التالية</translation>
    </message>
</context>
<context>
    <name>InfoBarArea</name>
    <message>
        <source>%1 more: %2</source>
        <translation>%1 أخرى: %2</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>التفاصيل</translation>
    </message>
    <message numerus="yes">
        <source>%n failure(s)</source>
        <translation>
            <numerusform>%n إخفاقات</numerusform>
            <numerusform>%n إخفاق</numerusform>
            <numerusform>%n إخفاقان</numerusform>
            <numerusform>%n إخفاقات</numerusform>
            <numerusform>%n إخفاقًا</numerusform>
            <numerusform>%n إخفاق</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warning(s)</source>
        <translation>
            <numerusform>%n تحذيرات</numerusform>
            <numerusform>%n تحذير</numerusform>
            <numerusform>%n تحذيران</numerusform>
            <numerusform>%n تحذيرات</numerusform>
            <numerusform>%n تحذيرًا</numerusform>
            <numerusform>%n تحذير</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n notice(s)</source>
        <translation>
            <numerusform>%n إشعارات</numerusform>
            <numerusform>%n إشعار</numerusform>
            <numerusform>%n إشعاران</numerusform>
            <numerusform>%n إشعارات</numerusform>
            <numerusform>%n إشعارًا</numerusform>
            <numerusform>%n إشعار</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1، %2</translation>
    </message>
</context>
<context>
    <name>InfoBarDetails</name>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
</TS>
