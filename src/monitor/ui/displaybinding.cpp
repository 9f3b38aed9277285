/*
 * Binds a page's controls to display items by object name and pushes DisplayUpdate contents onto
 * them. bind must run before apply. Items with no bound control (a failed row, or a deleted
 * control that QPointer has nulled) are skipped by every part of apply. apply writes a text,
 * caption, stylesheet or visibility only when it differs from what the control already holds.
 */
#include "monitor/ui/displaybinding.h"
#include "monitor/ui/indicators.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

namespace krv {

namespace {

bool isOfKind(QWidget *w, DisplayControl kind)
{
    switch (kind) {
    // qobject_cast gives null for another class, which converts to false. A QLabel also counts as
    // a Frame, since QLabel derives from QFrame.
    case DisplayControl::Label: return qobject_cast<QLabel *>(w);
    case DisplayControl::Button: return qobject_cast<QAbstractButton *>(w);
    case DisplayControl::Frame: return qobject_cast<QFrame *>(w);
    case DisplayControl::GroupBox: return qobject_cast<QGroupBox *>(w);
    case DisplayControl::List: return qobject_cast<QListWidget *>(w);
    case DisplayControl::ComboBox: return qobject_cast<QComboBox *>(w);
    }
    return false;
}

} // namespace

QString headingStyleSheet(const HeadingStyle &s)
{
    return QStringLiteral("QLabel { background-color: %1; color: %2; padding: 2px 6px; font-weight: bold; }")
        .arg(fillColor(s.background).name(), fillColor(s.text).name());
}

void DisplayBinding::bind(QWidget *page, const DisplayNames &names)
{
    // Every bind starts from no controls and no failures, so rebinding drops the old page's
    // controls.
    m_controls.fill(nullptr);
    m_unbound.clear();
    for (const DisplayName &n : names) {
        const QString name = QLatin1String(n.name);
        // findChildren searches all descendants of the page, not only its direct children.
        const QList<QWidget *> found = page->findChildren<QWidget *>(name);
        // Refused rows are reported, not bound: a name found zero or several times ("x: 2
        // controls"), a control of the wrong kind (with its class name), or a second row for an
        // item already bound, where the first row wins.
        if (found.size() != 1)
            m_unbound << QStringLiteral("%1: %2 controls").arg(name).arg(found.size());
        else if (!isOfKind(found.first(), n.control))
            m_unbound << QStringLiteral("%1: a %2").arg(name, QLatin1String(found.first()->metaObject()->className()));
        else if (m_controls[int(n.item)])
            m_unbound << QStringLiteral("%1: its item has a control already").arg(name);
        else
            m_controls[int(n.item)] = found.first();
    }
}

void DisplayBinding::apply(const DisplayUpdate &u) const
{
    for (auto it = u.texts.begin(); it != u.texts.end(); ++it) {
        QWidget *w = control(it.key());
        // A text for an item bound to a control of another kind (Frame, List, ComboBox) is
        // ignored.
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->text() != it.value())
                l->setText(it.value());
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (b->text() != it.value())
                b->setText(it.value());
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            // Group box titles are set without comparing first.
            g->setTitle(it.value());
        }
    }
    for (auto it = u.visible.begin(); it != u.visible.end(); ++it)
        if (QWidget *w = control(it.key()); w && w->isHidden() == it.value())
            w->setVisible(it.value());
    for (auto it = u.enabled.begin(); it != u.enabled.end(); ++it)
        if (QWidget *w = control(it.key()))
            w->setEnabled(it.value());
    // The combo box index is set on every update, even when it is unchanged.
    for (auto it = u.indexes.begin(); it != u.indexes.end(); ++it)
        if (auto *c = qobject_cast<QComboBox *>(control(it.key())))
            c->setCurrentIndex(it.value());
    for (auto it = u.styles.begin(); it != u.styles.end(); ++it)
        if (QWidget *w = control(it.key())) {
            const QString css = headingStyleSheet(it.value());
            // The stylesheet is compared first, so a blink tick that keeps the same colours does
            // not set it again.
            if (w->styleSheet() != css)
                w->setStyleSheet(css);
        }
}

} // namespace krv
