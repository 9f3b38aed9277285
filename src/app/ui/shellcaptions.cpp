/*
 * Sets the captions of a widget tree from the caption rows of one form, in the given language.
 */
#include "app/ui/shellcaptions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace krv {

void applyShellCaptions(QWidget *root, QStringView form, Language lang)
{
    // The window title is set only when the root's object name equals the form name, so a root
    // with a different name gets no title.
    if (const CaptionRow *r = findCaption(form, form, CaptionProperty::WindowTitle))
        if (root->objectName() == form)
            root->setWindowTitle(r->text(lang));
    // findChildren searches all descendants. Unnamed widgets and names without a caption row are
    // skipped, and widgets other than labels, buttons and group boxes keep their text.
    const auto children = root->findChildren<QWidget *>();
    for (QWidget *w : children) {
        const QString name = w->objectName();
        if (name.isEmpty())
            continue;
        const CaptionRow *r = findCaption(form, name, CaptionProperty::Caption);
        if (!r)
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(r->text(lang));
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setText(r->text(lang));
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(r->text(lang));
    }
}

} // namespace krv
