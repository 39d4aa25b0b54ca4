#pragma once
// What the process editor shows and does, without its window: the rule
// shown (description, flags, trigger and its parameter, eleven task rows),
// the pick lists per trigger and task kind, the row shift, the save checks
// and the task list text, the reads and writes of table Processus. The
// window (FormProcessus) only mirrors these fields and asks the questions.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Base;

// One task row of the grid.
struct LigneTache {
  QString jours;       // JPlus
  QString tache;       // TacheSub: a label of the task catalogue, or empty
  QString parametre;   // ParamTacheSub
  QString parametre2;  // ParamT2
  bool suppr = false;   // the row's removal icon
  bool image3 = false;  // the arrow of its parameter list
};

// Where the window puts the focus after an action.
enum class FocusEditeur { Aucun, Description, Declencheur, ParamDeclencheur, JPlus, TacheSub, ParamTacheSub, ParamT2 };

// A message to show (button set 0) and the field that gets the focus.
struct AvisEditeur {
  QString message;
  FocusEditeur focus = FocusEditeur::Aucun;
  int ligne = 0;  // the row of a JPlus or TacheSub focus
  bool Ok() const { return message.isEmpty(); }
};

class EditeurProcessus {
 public:
  static constexpr int kLignes = 11;

  QString description;
  bool actif = true;
  bool confirmation = false;
  QString declencheur;  // the trigger's label
  QString paramDeclencheur;
  QString num = QStringLiteral("-1");
  std::array<LigneTache, kLignes> lignes;
  int declencheurCourant = 0;
  int ligneCourante = 0;
  // Image4 shown and ParamDeclencheur locked (triggers 1, 3, 5, 7).
  bool image4 = false;

  // Position of a label in the catalogue (exact, the last equal item wins);
  // -1 when none.
  static int IndexTache(const QString& texte);
  static int IndexDeclencheur(const QString& texte);

  // The descriptions of every rule, ordered by description; nothing when
  // the table cannot be read.
  static std::optional<QStringList> ListeProcessus(Base& base);

  // A trigger picked in its list: label, description when empty, parameter
  // emptied, arrow and lock; the field that gets the focus.
  FocusEditeur ChoisirDeclencheur(int index);
  // The trigger parameter's pick list for the current trigger, or the
  // message that replaces it (triggers 0, 2, 4).
  struct ListeOuAvis {
    QStringList elements;
    AvisEditeur avis;
  };
  ListeOuAvis ListeParamDeclencheur(Base& base, const QStringList& categories, const QStringList& typesDocuments) const;

  // The task arrow of row i: the consecutiveness message when the row
  // before has no days; otherwise row i becomes the current row.
  AvisEditeur OuvrirTaches(int ligne);
  // A task kind picked for the current row.
  void ChoisirTache(int index);
  // The focus entering a row's parameter box.
  void EntrerParametre(int ligne);
  // The task parameter's pick list for row i's kind; row i becomes current.
  QStringList ListeParamTache(Base& base, int ligne, const QStringList& utilisateurs, const QStringList& categories);
  // A parameter picked for the current row.
  void ChoisirParametre(const QString& valeur) { lignes[ligneCourante].parametre = valeur; }

  // Row i removed (once the user confirmed): the rows below move up, the
  // last one is emptied.
  void SupprimerLigne(int ligne);
  // A new rule: every field and every row emptied, second parameters
  // included, icons and arrows hidden.
  void Nouveau();

  // The rule of that description (the first by key); the message when it is
  // gone.
  AvisEditeur Afficher(Base& base, const QString& descriptionChoisie);

  // The save checks, in order; an empty message when they pass.
  AvisEditeur Verifier() const;
  // The eleven slots of the rows.
  QString Subordonne() const;
  // Checks, then writes the rule (added when Num finds none) and reads its
  // Num back, in one transaction; the boxes stay as typed on failure.
  AvisEditeur Enregistrer(Base& base);
  // Deletes the rule shown (Num "-1" deletes nothing); false with the
  // message set when the database refused.
  bool Supprimer(Base& base, QString* message);
};
