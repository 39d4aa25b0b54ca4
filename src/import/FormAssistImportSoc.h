#pragma once
// The quick creation assistant "Assistant d'importation": the user picks a
// source (SourceCV_0 to SourceCV_7, no 6), "Suivant" shows the source's panel
// (Frame1 to Frame5, kept out of view on the right until shown) and a second
// "Suivant" runs it. Other screens open it on a panel and fill its boxes.

#include <QWidget>

#include <QHash>
#include <QList>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QTimer;

class FormAssistImportSoc : public QWidget {
  Q_OBJECT

 public:
  explicit FormAssistImportSoc(QWidget* parent = nullptr);

  // True once "Suivant" has shown the selected source's panel.
  bool PanneauOuvert() const { return m_panneauOuvert; }
  int SourceChoisie() const;

 public Q_SLOTS:
  void Suivant();
  void Precedent();
  // Empties the boxes of the manual panel and its paste box.
  void ViderSaisie();
  // The manual entry chosen, its panel set aside to the left, and the
  // company's name filled in, in capitals.
  void SaisieSimplifiee(const QString& raisonSociale);
  // The source "mail received in Outlook" chosen and its panel shown.
  void SourceMailsOutlook();
  // Ticks the source SourceCV_<source> (none when negative) and moves the
  // panel Frame<cadre> to that left position in twips, at its height.
  void PreparerSource(int source, int cadre, int gaucheTwips);
  // The manual entry chosen, its panel set aside to the left, the contact's
  // name, first name and e-mail emptied and the category "CREATION MANUELLE".
  void PreparerSaisieManuelle();
  // The progress of the Outlook contacts import (0 to 100).
  void ProgressionContacts(int valeur);
  // The text to analyse, as pasted.
  void PrendreTexte(const QString& texte);

 public:
  // Centres the window on the main window, shows it, copies the companies
  // screen's categories and empties its search box.
  void Ouvrir();
  // The file chosen for the vCard source; empty when cancelled (tests
  // replace the dialog).
  using ChoixFichier = std::function<QString()>;
  static ChoixFichier s_choixFichier;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Construire();
  QWidget* Cadre(int numero) const;
  bool EnVue(int numero) const;
  void Montrer(int numero, int gaucheTwips);
  void CacherCadres();
  void SuivantSaisie();
  void SuivantMailsOutlook();
  void SuivantVCard();
  void AfficherResultat(int gaucheTwips);
  void RemplirCategories();
  void LireCollage();

  bool m_panneauOuvert = false;
  class QPushButton* m_suivant = nullptr;
  QListWidget* m_listeCategories = nullptr;
  QTimer* m_minuterie = nullptr;
  QList<QWidget*> m_listeSources;
  class QPlainTextEdit* m_texteAction = nullptr;
  QHash<QString, QLineEdit*> m_boitesSaisie;  // the option list and its headings
};

// Centred on the main window and shown, as the assistant opens.
QWidget* NouvelAssistantCreation();
