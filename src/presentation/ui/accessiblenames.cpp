/*
 * Gives widgets names that a screen reader can speak: a caption label's text cleaned into a name,
 * a caption linked to its fields, a hidden buddy label for a list box without a caption, and names
 * for the two spinner arrows.
 */
#include "presentation/ui/accessiblenames.h"

#include <QWidget>
#include <QComboBox>
#include <QLabel>

namespace krv {

QString captionName(const QLabel *caption)
{
    QString t = caption->text();
    t.remove(QLatin1Char('&'));
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QChar(0xFF1A))) // ":" and "："
        t.chop(1);
    return t.trimmed();
}

void labelFields(QLabel *caption, const QList<QWidget *> &fields)
{
    if (!caption || fields.isEmpty() || !fields.first())
        return;
    caption->setBuddy(fields.first());
    const QString name = captionName(caption);
    // The first field is named through the buddy link set above, so only the others get an
    // explicit name. A list box gets one even when it comes first.
    for (QWidget *f : fields)
        if (f && (f != fields.first() || qobject_cast<QComboBox *>(f)))
            f->setAccessibleName(name);
}

void nameListBox(QComboBox *box, const QString &name)
{
    box->setAccessibleName(name);
    QWidget *parent = box->parentWidget();
    if (!parent)
        return;
    const QString labelName = box->objectName() + QStringLiteral("_AccessibleCaption");
    // The label is found by its derived object name, so repeated calls reuse one hidden label and
    // only update its text.
    auto *caption = parent->findChild<QLabel *>(labelName, Qt::FindDirectChildrenOnly);
    if (!caption) {
        caption = new QLabel(parent);
        caption->setObjectName(labelName);
        caption->hide();
        caption->setBuddy(box);
    }
    caption->setText(name);
}

void nameStepArrows(QWidget *up, QWidget *down, Language lang)
{
    up->setAccessibleName(StepUpName.text(lang));
    down->setAccessibleName(StepDownName.text(lang));
}

} // namespace krv
