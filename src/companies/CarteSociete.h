#pragma once
// The card of the company screen as widgets: one box per column of Societes,
// named like the column, the summary labels, the custom-field captions, the
// contact cards and the card's buttons. It holds no logic of its own beyond
// remembering what it showed, so that saving writes only what the user
// changed.

#include "companies/ContactCarte.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class Enregistrements;
class QAbstractButton;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

class CarteSociete : public QFrame {
  Q_OBJECT

 public:
  // num and categorie are the screen's boxes of those names, placed on the card.
  CarteSociete(QLineEdit* num, QLineEdit* categorie, QWidget* parent);

  // The card's box for a column of Societes (a line edit, or the remarks'
  // text edit); nullptr for a column the card does not show.
  QWidget* Boite(const QString& colonne) const;
  const QStringList& Colonnes() const { return m_colonnes; }
  // The caption the card shows beside the column's box.
  QString Libelle(const QString& colonne) const;
  QString Texte(const QString& colonne) const;
  // Writes a box as the program does (not a user's edit).
  void DefinirTexte(const QString& colonne, const QString& texte);

  // Fills every box from the field of the same name and remembers what was
  // shown.
  void Remplir(const Enregistrements& ligne);
  void Vider();
  // Columns whose box no longer holds what was shown, with their texts.
  QList<QPair<QString, QString>> Modifications() const;
  // The text the column had when it was shown or last saved.
  QString Montre(const QString& colonne) const { return m_montre.value(colonne); }
  // What was shown is now what is stored.
  void Confirmer();

  void AfficherContacts(const QList<ContactCarte>& contacts);
  // The contacts of the cards, in card order.
  const QList<ContactCarte>& Contacts() const { return m_contactsMontres; }
  // The web links: title and address.
  void AfficherLiens(const QList<QPair<QString, QString>>& liens);
  // Index of the selected contact card, -1 when none.
  int CarteChoisie() const { return m_carteChoisie; }
  void ChoisirCarte(int index);

  // Puts the resting pictures back on the buttons of the card's button bar
  // (none of them shows as hovered or pressed any more).
  void ReinitBoutons();

  QLabel* LabelFree(int index) const { return m_labelsFree.value(index); }
  QFrame* FrameBoutons() const { return m_frameBoutons; }
  QLineEdit* NumContact() const { return m_numContact; }
  QLineEdit* NumCarte() const { return m_numCarte; }

 Q_SIGNALS:
  // A user's edit of any box.
  void Modifiee();
  void ContactChoisi(int index);
  void ContactOuvert(int index);
  void NouveauContact();
  void Enregistrer();
  void Nouveau();
  void AppelerContact();
  void OuvrirPlan();
  void Organigramme();
  void OuvrirSite();
  void OuvrirLien(const QString& lien);
  // A drop-down picture of the card, by its index among the screen's pictures.
  void ListeDeroulante(int index);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  // The parts of the card, top to bottom.
  void AjouterResume(QVBoxLayout& disposition);
  QGroupBox* CadreCoordonnees();
  QGroupBox* CadreSociete(QLineEdit* categorie);
  QGroupBox* CadreAutres();
  QGroupBox* CadreLiens();
  void AjouterRemarques(QVBoxLayout& disposition);
  QHBoxLayout* BarreBoutons();
  void AjouterContacts(QVBoxLayout& disposition);
  void PreparerBoutonsContact();
  // A drop-down picture asks for pick list index.
  void RelierDeroulante(int index, QToolButton* bouton);
  QLineEdit* AjouterLigne(const QString& colonne);
  void AfficherResume();

  QStringList m_colonnes;
  QHash<QString, QWidget*> m_boites;
  QHash<QString, QString> m_montre;
  QList<QLabel*> m_labelsFree;
  QList<QLabel*> m_resume;
  // The buttons of the bar below the card's fields.
  QList<QAbstractButton*> m_barreBoutons;
  QLineEdit* m_numContact;
  QLineEdit* m_numCarte;
  QPlainTextEdit* m_remarques;
  QWidget* m_contacts;
  QGridLayout* m_grilleContacts;
  QFrame* m_frameBoutons;
  QList<QFrame*> m_cartes;
  QList<ContactCarte> m_contactsMontres;
  QListWidget* m_liens;
  int m_carteChoisie = -1;
};
