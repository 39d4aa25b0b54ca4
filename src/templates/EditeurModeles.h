#pragma once
// The template editor's logic, without its window: the template tree read
// from Modeles, the template held in the editor (ModeleCourant) and its
// state as last loaded or saved (ModeleOrigine), choosing a template, new,
// save, delete, the question before leaving a changed template, the kind
// options and the switch between the HTML page, the word-processor surface
// and the SMS box. The window is a VueEditeurModeles.

#include "templates/Modele.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class HoteEditeurHtml;
class SurfaceModeleTx;

namespace TypesEditeur {
constexpr int Html = 0;
constexpr int TraitementTexte = 1;
constexpr int Sms = 2;
}  // namespace TypesEditeur

struct NoeudModele {
  QString cle;    // "A" and the row's Num
  QString texte;  // NomModele
};

struct GroupeModeles {
  QString libelle;  // key and text of the group node
  QList<NoeudModele> modeles;
};

// Group label of a kind; "" after the message "Type de modele inconnu".
QString NomTypeModele(int typeModele);
// Editor of a kind option (0 "E-mails", 1 "Document ", 2 "Phoning",
// 3 "Documents (html)", 4 "SMS").
int EditeurDeLOption(int indexType);
// The groups of the tree, in the order of the rows by kind and name; kinds
// 1, 2, 4 and 5 share "Documents". An unreadable table gives no group.
QList<GroupeModeles> LireArbreModeles();
// A tree of more than 10 nodes (groups and templates) is scrolled back to
// its first node after a rebuild.
bool ArbreARemonter(const QList<GroupeModeles>& groupes);
// Caption of the SMS counter: line breaks count two characters (CR LF).
QString CompteurSms(const QString& texte);

class VueEditeurModeles {
 public:
  virtual ~VueEditeurModeles() = default;
  virtual QString Nom() = 0;
  virtual void DefinirNom(const QString& nom) = 0;
  virtual QString Sujet() = 0;
  virtual void DefinirSujet(const QString& sujet) = 0;
  virtual void AfficherSujet(bool visible) = 0;
  virtual QString TexteSms() = 0;
  virtual void DefinirTexteSms(const QString& texte) = 0;
  virtual void AfficherConversion(bool visible) = 0;
  // Checks the kind option (-1: none) without running the kind switch.
  virtual void CocherOption(int index) = 0;
  virtual void AfficherArbre(const QList<GroupeModeles>& groupes) = 0;
  virtual void SelectionnerNoeud(const QString& cle) = 0;
  virtual int OptionCochee() = 0;  // -1: none
  virtual void Disposer(int typeEditeur) = 0;
  virtual void FocusSujet() = 0;
  virtual void FocusNom() = 0;
  virtual void Sablier(bool actif) = 0;
};

class EditeurModeles {
 public:
  EditeurModeles(VueEditeurModeles& vue, HoteEditeurHtml& html, SurfaceModeleTx& tx);

  int TypeEditeur() const { return m_typeEditeur; }
  void DefinirTypeEditeur(int type) { m_typeEditeur = type; }
  int IndexType() const { return m_indexType; }
  Modele* ModeleCourant() const { return m_courant.get(); }
  Modele* ModeleOrigine() const { return m_origine.get(); }
  QString NomModeleChoisi() const { return m_nomChoisi; }
  QString NoeudPrecedent() const { return m_noeudPrecedent; }

  void ChargerListeModeles();
  void NoeudClique(const QString& cle, const QString& texte, bool aDesEnfants);
  void ComposerModele();
  bool LoadModele();
  void NewEmptyModel();
  void Nouveau_Click();
  // False when the editor's content cannot be read (nothing is copied).
  bool UpdateModelFromEditor();
  bool ModeleModifie() const;
  bool ProposerSauvegarde();
  void Valider();
  void DeleteModele();
  void TypesDeModeles_Click(int index);
  void SwitchEditor(int nouveau);
  // TypeEditeur from the checked option, then the window's layout.
  void DisposerFenetre();
  // The HTML document in the editor becomes a word-processor template of the
  // same name, its old version kept as "<name> (sav)" (ConversionModeles).
  void UpgradeModele();
  // The editing page has loaded: the document waiting for it is shown, else
  // the current template's. False while the page has not taken it (the call
  // timed out): the document still waits, for another try.
  bool PageChargee();

 private:
  // The HTML handed to the editing page, or kept until it has loaded.
  void MontrerHtml(const QString& html);
  // The page's document, or the one still waiting for the page.
  std::optional<QString> LireHtml();
  std::optional<QString> ContenuEditeur();
  static void CopyModeleObject(const Modele& source, Modele& destination);
  void AfficherContenuNouveau();

  VueEditeurModeles& m_vue;
  HoteEditeurHtml& m_html;
  SurfaceModeleTx& m_tx;
  int m_typeEditeur = TypesEditeur::Html;
  int m_indexType = 0;
  QString m_nomChoisi;
  QString m_noeudChoisi;
  QString m_noeudPrecedent;
  std::shared_ptr<Modele> m_courant;
  std::shared_ptr<Modele> m_origine;
  std::optional<QString> m_htmlEnAttente;
};
