/*
 * Builds the write preview dialog from a WritePreviewRequest and returns the user's choice. The
 * dialog shows a count label, an optional note and a tree whose top-level items are editor pages,
 * with one child row per differing parameter. Three buttons close it, and two of them set m_choice
 * first. showWritePreview asks the stored presenter before building any dialog, so a test that
 * installs one with setWritePreviewPresenter never sees a window.
 */
#include "config/ui/writepreviewdialog.h"
#include "config/safewritetexts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace krv {

using namespace safewritetext;

namespace {

// A function-local static holds the presenter, so every call shares one instance. It starts empty,
// which selects the real dialog.
WritePreviewPresenter &presenter()
{
    static WritePreviewPresenter p;
    return p;
}

} // namespace

WritePreviewDialog::WritePreviewDialog(const WritePreviewRequest &r) : QDialog(r.parent)
{
    setObjectName(QStringLiteral("WritePreviewDialog"));
    setWindowTitle(PreviewTitle.text(r.lang));
    auto *layout = new QVBoxLayout(this);
    // An empty row list shows PreviewNone instead of a count. With three rows, for example,
    // PreviewCount's %1 becomes 3.
    auto *count = new QLabel(r.rows.isEmpty() ? PreviewNone.text(r.lang)
                                              : PreviewCount.text(r.lang).arg(r.rows.size()),
                             this);
    count->setObjectName(QStringLiteral("PreviewCount_Label"));
    layout->addWidget(count);
    if (!r.note.isEmpty()) {
        auto *note = new QLabel(r.note, this);
        note->setObjectName(QStringLiteral("PreviewNote_Label"));
        note->setStyleSheet(QStringLiteral("color: #a05000;"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("Preview_Tree"));
    m_tree->setColumnCount(5);
    m_tree->setHeaderLabels({PreviewParameter.text(r.lang), PreviewController.text(r.lang), PreviewNew.text(r.lang),
                             PreviewUnit.text(r.lang), PreviewKey.text(r.lang)});
    m_tree->setRootIsDecorated(true);
    QTreeWidgetItem *group = nullptr;
    int page = -1;
    for (const CompareRow &row : r.rows) {
        // A new bold, full-width group opens whenever a row's page differs from the previous row's
        // page. Nothing sorts the rows here, so rows must arrive ordered by page to get a single
        // group per page.
        if (!group || row.page != page) {
            page = row.page;
            group = new QTreeWidgetItem(m_tree, {editorPageCaption(page, r.lang)});
            QFont f = group->font(0);
            f.setBold(true);
            group->setFont(0, f);
            group->setFirstColumnSpanned(true);
        }
        new QTreeWidgetItem(group, {row.caption, row.left, QStringLiteral("→ ") + row.right, row.unit, row.key});
    }
    m_tree->expandAll();
    // The parameter column takes the spare width and the other four fit their contents. Turning
    // off last-section stretch keeps the key column from taking the spare width instead.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setStretchLastSection(false);
    for (int c = 1; c < 5; ++c)
        m_tree->resizeColumnToContents(c);
    layout->addWidget(m_tree, 1);

    auto *buttons = new QDialogButtonBox(this);
    // Only "write changed only" has the accept role and is the default button, so Enter picks it.
    // "Write all" uses the action role and accepts through its own handler.
    auto *changed = buttons->addButton(WriteChangedOnly.text(r.lang), QDialogButtonBox::AcceptRole);
    changed->setObjectName(QStringLiteral("WriteChangedOnly_Command"));
    auto *all = buttons->addButton(WriteAll.text(r.lang), QDialogButtonBox::ActionRole);
    all->setObjectName(QStringLiteral("WriteAll_Command"));
    auto *cancel = buttons->addButton(Cancel.text(r.lang), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("PreviewCancel_Command"));
    changed->setDefault(true);
    changed->setAutoDefault(true);
    changed->setFocus();
    // Each write button sets m_choice before accept(), so choice() read after exec() returns that
    // value. Cancel, Escape and closing the window all leave the initial Cancel.
    connect(changed, &QPushButton::clicked, this, [this] {
        m_choice = SafeWrite::Choice::ChangedOnly;
        accept();
    });
    connect(all, &QPushButton::clicked, this, [this] {
        m_choice = SafeWrite::Choice::All;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 420);
}

SafeWrite::Choice showWritePreview(const WritePreviewRequest &request)
{
    if (presenter())
        return presenter()(request);
    WritePreviewDialog d(request);
    d.exec();
    return d.choice();
}

void setWritePreviewPresenter(WritePreviewPresenter p)
{
    presenter() = std::move(p);
}

} // namespace krv
