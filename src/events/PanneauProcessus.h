#pragma once
// The panel CadreOpportunites of the follow-up pane: the process notices
// and tasks of the company's journal (ListeOpportunites, filled by the
// follow-up load through EntreesProcessus), the explanation box in place of
// an empty list, the link to the process editor and the manual run.

#include "events/PanneauFinance.h"

#include <QGroupBox>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class PanneauProcessus : public QGroupBox {
  Q_OBJECT

 public:
  explicit PanneauProcessus(SocieteAffaires societe, QWidget* parent = nullptr);

  QListWidget* ListeOpportunites() const { return m_liste; }
  QPlainTextEdit* InfoProcess() const { return m_info; }
  // The items of the last load made without a search text.
  void DefinirItems(const QStringList& items);
  // Shows or hides the explanation box, rebuilt while the list is empty.
  void PreparerExplication();

 Q_SIGNALS:
  // The guide is about to open over the company screen: the frame that
  // holds this panel goes.
  void GuideDemande();

 public Q_SLOTS:
  void ListeOpportunites_DblClick();
  void InfoProcess_Click();
  void Label2_Click();
  void ExecProcessManuel_Click();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  SocieteAffaires m_societe;
  QLabel* m_entete;
  QListWidget* m_liste;
  QPlainTextEdit* m_info;
  QLabel* m_label2;
  QPushButton* m_exec;
};
