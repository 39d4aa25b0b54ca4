#pragma once
// The finance panel CadreFinance of the follow-up pane: the quick entry of
// a document (type, amounts, "Ok"), the list of the company's financial
// documents and the link that starts a new one in the document editor.
// The work is ElementsFinanciers'; this panel binds it to its controls.

#include "events/ElementsFinanciers.h"

#include <QGroupBox>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class Rafraichissement;

// What the panes of finance and processes read of the company screen.
struct SocieteAffaires {
  std::function<QString()> num;
  std::function<QString()> raisonSociale;
  // The card's address summary.
  std::function<QString()> adresse;
  // Nodes of the company tree (0: the database holds no company).
  std::function<int()> nombreNoeuds;
  // The company screen's switch that shows the card's panes (may be empty).
  std::function<void()> afficherVoletsCarte;
};

class PanneauFinance : public QGroupBox {
  Q_OBJECT

 public:
  explicit PanneauFinance(SocieteAffaires societe, QWidget* parent = nullptr);
  ~PanneauFinance() override;

  QListWidget* ListeFinance() const { return m_liste; }
  QLabel* Entete() const { return m_entete; }
  QLineEdit* TypeDocument() const { return m_type; }
  QLineEdit* TotalHT() const { return m_ht; }
  QLineEdit* TotalTTC() const { return m_ttc; }
  QListWidget* ListeTypeDoc() const { return m_listeTypes; }

 Q_SIGNALS:
  // The list was read again after a change of the company's documents.
  void Rafraichi();

 public Q_SLOTS:
  void InitFinance();
  void ListeFinance_DblClick();
  void ListeTypeDoc_Click();
  void NouvelElementFinancier_Click();
  void ValiderFinance_Click();
  void ImageListeDeroulante_Click();

 private:
  // A document of company numSoc was written or deleted: the list is read
  // again once the command is over, when it shows that company.
  void FinanceModifiee(int numSoc);
  // Writes the rows of the documents read for the list's present width.
  void AfficherLignes();
  int PlaceDeLaListe() const;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

  SocieteAffaires m_societe;
  std::unique_ptr<Rafraichissement> m_rafraichissement;
  QLineEdit* m_type;
  QToolButton* m_deroulante;
  QListWidget* m_listeTypes;
  QLineEdit* m_ht;
  QLineEdit* m_ttc;
  QPushButton* m_valider;
  QLabel* m_entete;
  QListWidget* m_liste;
  QLabel* m_nouvel;
  // The documents the list shows, kept for a change of its width.
  QList<Finances::Document> m_documents;
  int m_placeAffichee = -1;
};
