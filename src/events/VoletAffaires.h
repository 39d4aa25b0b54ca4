#pragma once
// The lower half of the follow-up pane: the pane buttons, the marker CadreO
// under the pressed one, and the two panels they switch between, finance
// (CadreFinance) and opportunities and processes (CadreOpportunites). It
// holds the process hooks of the follow-up load; the company screen hands
// them to its follow-up pane.

#include "events/EntreesProcessus.h"
#include "events/PanneauFinance.h"

#include <QWidget>

class PanneauProcessus;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

class VoletAffaires : public QWidget {
  Q_OBJECT

 public:
  explicit VoletAffaires(SocieteAffaires societe, QWidget* parent = nullptr);

  PanneauFinance* CadreFinance() const { return m_finance; }
  PanneauProcessus* CadreOpportunites() const { return m_processus; }
  // The blue frame that holds the process panel: shown and hidden with it.
  QFrame* CadreBleu1() const { return m_cadreBleu1; }
  QPushButton* BoutonFinance() const { return m_boutonFinance; }
  QPushButton* Opportunites() const { return m_boutonOpportunites; }
  QFrame* CadreO() const { return m_cadreO; }
  // The hooks of the follow-up load (ListeOpportunites and the switch to
  // this panel when a process task is pending).
  CrochetsSuivi* Crochets() { return &m_entrees; }

  // Puts the empty-database hint InfoVide into the company screen's frame.
  void InstallerInfoVide(QFrame* frameBaseVide);

 public Q_SLOTS:
  void BoutonFinance_Click();
  void InitFinance();
  void Opportunites_Click();
  void InfoVide_Click();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void MarquerBouton(QPushButton* bouton);
  void FinDeChargement(const QStringList& items, bool tacheEnAttente);

  SocieteAffaires m_societe;
  EntreesProcessus m_entrees;
  QPushButton* m_boutonFinance;
  QPushButton* m_boutonOpportunites;
  QFrame* m_cadreO;
  PanneauFinance* m_finance;
  QFrame* m_cadreBleu1;
  PanneauProcessus* m_processus;
  QPushButton* m_boutonMarque = nullptr;
  QFrame* m_frameBaseVide = nullptr;
  QLabel* m_infoVide = nullptr;
  QTimer* m_fondu = nullptr;
  int m_gris = 0;
};
