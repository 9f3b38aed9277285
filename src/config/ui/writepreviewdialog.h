#pragma once
// Before a write: the parameters whose value changes on the controller, grouped by editor page,
// old and new value with units; "Write changed only" (default), "Write all", Cancel.
#include "config/parametertext.h"
#include "config/safewrite.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace krv {

struct WritePreviewRequest {
    QWidget *parent = nullptr;
    Language lang = Language::English;
    QVector<CompareRow> rows; // the differing parameters (left: controller, right: new)
    QString note;             // why everything will be written, "" when not
};

class WritePreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WritePreviewDialog(const WritePreviewRequest &request);
    SafeWrite::Choice choice() const { return m_choice; }
    QTreeWidget *tree() const { return m_tree; }

private:
    SafeWrite::Choice m_choice = SafeWrite::Choice::Cancel;
    QTreeWidget *m_tree;
};

// Shows the preview modally and returns the choice; replaceable for tests.
using WritePreviewPresenter = std::function<SafeWrite::Choice(const WritePreviewRequest &)>;
SafeWrite::Choice showWritePreview(const WritePreviewRequest &request);
void setWritePreviewPresenter(WritePreviewPresenter presenter);

} // namespace krv
