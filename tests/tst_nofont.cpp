// The window on a machine without any Tahoma: the font is not registered here, so the desktop's
// substitute is used, and every caption must still fit its control.
#include "groupboxframe.h"
#include "u_frmMain.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QTest>

class TestNoFont : public QObject {
    Q_OBJECT

private slots:
    void captionsFitWithASubstituteFont();
};

void TestNoFont::captionsFitWithASubstituteFont()
{
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        QSKIP("this machine has a Tahoma of its own, so no substitute is ever used");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QFontInfo used(w.font());
    QVERIFY(used.family() != QStringLiteral("Tahoma"));
    qInfo("substitute font: %s, %d px", qPrintable(used.family()), used.pixelSize());
    QVERIFY(used.pixelSize() >= 7);
    for (const QCheckBox* box : w.findChildren<QCheckBox*>())
        QVERIFY2(box->sizeHint().width() <= box->width(),
                 qPrintable(QStringLiteral("%1 needs %2 px of %3").arg(box->text())
                                .arg(box->sizeHint().width()).arg(box->width())));
    const QFontMetrics fm(w.font());
    QVERIFY(fm.horizontalAdvance(w.btnExit->text()) + 8 <= w.btnExit->width());
    QVERIFY(fm.horizontalAdvance(w.nlLengde->LeftText()) <= w.nlLengde->leftTextRect().width());
    QVERIFY(fm.horizontalAdvance(QStringLiteral("100.00")) <= w.nlLengde->BoxWidth() - 6);
    // The group box's frame keeps clear of the check boxes with this font too.
    for (qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        const QString problems = groupboxframe::problems(w.GroupBox1, ratio);
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("ratio %1: %2").arg(ratio).arg(problems)));
    }
}

QTEST_MAIN(TestNoFont)
#include "tst_nofont.moc"
