/*
 * Holds the state of a rule editor, a trigger and a fixed number of task rows, and moves it to and
 * from the Processus table. Afficher cuts the stored text into rows and Subordonne joins them
 * again, so both must agree on the field order. Enregistrer runs Verifier first, then updates or
 * inserts according to num. The choice methods share declencheurCourant and ligneCourante, which
 * have to be set before the lists and tasks that depend on them. Problems come back as notices
 * with the field to focus; nothing is displayed from here.
 */
#include "automation/EditeurProcessus.h"

#include "automation/RegleProcessus.h"
#include "core/Base.h"
#include "core/DeclenchementProcessus.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"

#include <cmath>

namespace {

// Searching from the end makes the last of several equal entries win. The comparison is exact,
// case included, and -1 means not found.
int DernierEgal(const QStringList& liste, const QString& texte) {
  for (qsizetype i = liste.size() - 1; i >= 0; --i)
    if (liste.at(i) == texte) return static_cast<int>(i);
  return -1;
}

// The template names of a kind: "= '0'" the e-mail templates, "> '0'" and
// "<> '0'" the documents, compared as text as the kind was stored.
QStringList Modeles(Base& base, const char* condition) {
  // The condition becomes part of the SQL text, so it must stay a constant written in the code, as
  // it is for each caller here.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT NomModele FROM Modeles WHERE CAST(TypeModele AS TEXT) %1 ORDER BY NomModele")
          .arg(QLatin1String(condition)));
  QStringList noms;
  for (; !lignes.EstFin(); lignes.Suivant()) noms << lignes.Texte(0);
  return noms;
}

bool SansParametre(int tache) { return tache == 1 || tache == 3; }

}  // namespace

// This index is what Subordonne stores, so the order of ListeTaches belongs to the saved format:
// an entry inserted in the middle would change the tasks of existing rules.
int EditeurProcessus::IndexTache(const QString& texte) { return DernierEgal(RegleProcessus::ListeTaches(), texte); }

int EditeurProcessus::IndexDeclencheur(const QString& texte) { return DernierEgal(ListeDeclencheurs(), texte); }

std::optional<QStringList> EditeurProcessus::ListeProcessus(Base& base) {
  Enregistrements lignes =
      base.OuvrirEnregistrements(QStringLiteral("SELECT Description FROM Processus ORDER BY Description"));
  // An empty optional sets a failed read apart from a table without rules.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  QStringList descriptions;
  for (; !lignes.EstFin(); lignes.Suivant()) descriptions << lignes.Texte(0);
  return descriptions;
}

FocusEditeur EditeurProcessus::ChoisirDeclencheur(int index) {
  declencheur = ListeDeclencheurs().value(index);
  if (description.isEmpty()) description = declencheur;
  declencheurCourant = index;
  paramDeclencheur.clear();
  // These are the triggers for which ListeParamDeclencheur offers a list; the two must be kept in
  // step. Trigger 2 takes no parameter, so the focus skips to the days.
  image4 = index == 1 || index == 3 || index == 5 || index == 7;
  return index == 2 ? FocusEditeur::JPlus : FocusEditeur::ParamDeclencheur;
}

EditeurProcessus::ListeOuAvis EditeurProcessus::ListeParamDeclencheur(Base& base, const QStringList& categories,
                                                                      const QStringList& typesDocuments) const {
  ListeOuAvis resultat;
  // Works on the index last given to ChoisirDeclencheur, not on the trigger's text. An index
  // without a case, such as 6, gives neither a list nor a notice.
  switch (declencheurCourant) {
    case 0:
      resultat.avis = {QStringLiteral("Vous devez saisir un terme contenu dans le sujet des messages reçus"),
                       FocusEditeur::ParamDeclencheur};
      break;
    case 1:
      resultat.elements = Modeles(base, "= '0'");
      break;
    case 2:
      resultat.avis = {QStringLiteral("Pas de paramètre pour ce type de déclencheur"), FocusEditeur::JPlus, 0};
      break;
    case 3:
      resultat.elements = categories;
      break;
    case 4:
      resultat.avis = {QStringLiteral("Vous devez saisir un nombre de jours"), FocusEditeur::ParamDeclencheur};
      break;
    case 5:
      resultat.elements = typesDocuments;
      break;
    case 7:
      resultat.elements = Modeles(base, "> '0'");
      break;
    default:
      break;
  }
  return resultat;
}

AvisEditeur EditeurProcessus::OuvrirTaches(int ligne) {
  if (ligne < 0 || ligne >= kLignes) return {};
  // Only the row just above is checked: opening row 2 while row 1 has no days is refused, the
  // focus goes to row 1 and ligneCourante stays unchanged.
  if (ligne > 0 && lignes[ligne - 1].jours.isEmpty())
    return {QStringLiteral("Vous devez saisir les tâches subordonnées de manière consécutive"), FocusEditeur::JPlus,
            ligne - 1};
  ligneCourante = ligne;
  return {};
}

void EditeurProcessus::ChoisirTache(int index) {
  // The row is the one left by OuvrirTaches or ListeParamTache, which check its range; there is no
  // check here. The old parameter is cleared because its meaning depends on the task.
  LigneTache& ligne = lignes[ligneCourante];
  ligne.tache = RegleProcessus::ListeTaches().value(index);
  ligne.parametre.clear();
  ligne.image3 = !SansParametre(index);
}

void EditeurProcessus::EntrerParametre(int ligne) {
  if (ligne < 0 || ligne >= kLignes) return;
  lignes[ligne].image3 = !SansParametre(IndexTache(lignes[ligne].tache));
}

QStringList EditeurProcessus::ListeParamTache(Base& base, int ligne, const QStringList& utilisateurs,
                                              const QStringList& categories) {
  if (ligne < 0 || ligne >= kLignes) return {};
  // Asking for the list also makes this row the target of the next ChoisirTache.
  ligneCourante = ligne;
  switch (IndexTache(lignes[ligne].tache)) {
    case 0:
    case 2:
      return utilisateurs;
    case 4:
      return Modeles(base, "= '0'");
    case 5:
      return categories;
    case 6:
      return Modeles(base, "<> '0'");
    default:
      return {};
  }
}

void EditeurProcessus::SupprimerLigne(int ligne) {
  if (ligne < 0 || ligne >= kLignes) return;
  // Going upwards copies each row before it is overwritten: removing row 1 puts row 2 in its
  // place, then row 3 in row 2. The last row is emptied afterwards.
  for (int k = ligne; k < kLignes - 1; ++k) {
    LigneTache& cible = lignes[k];
    const LigneTache& source = lignes[k + 1];
    cible.jours = source.jours;
    cible.parametre = source.parametre;
    cible.tache = source.tache;
    cible.parametre2 = source.parametre2;
    // Each row's icon follows the task it now holds.
    cible.suppr = IndexTache(cible.tache) >= 0;
    cible.image3 = source.image3;
  }
  lignes[kLignes - 1] = LigneTache();
}

void EditeurProcessus::Nouveau() {
  description.clear();
  declencheur.clear();
  paramDeclencheur.clear();
  actif = true;
  confirmation = false;
  // Enregistrer looks this number up and inserts a new rule when no row has it.
  num = QStringLiteral("-1");
  // The second parameters go too: the next save would carry the previous
  // rule's.
  lignes.fill(LigneTache());
}

AvisEditeur EditeurProcessus::Afficher(Base& base, const QString& descriptionChoisie) {
  // Descriptions may repeat; the lowest Num is then taken. On failure the method returns before
  // any field is changed.
  Enregistrements ligne = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, Description, Actif, Confirmation, Declencheur, Param, Subordonne FROM Processus "
                     "WHERE Description = ? ORDER BY Num LIMIT 1"),
      {descriptionChoisie});
  if (ligne.Erreur().EstErreur() || ligne.EstFin())
    return {QStringLiteral("Impossible d'accéder à ce processus"), FocusEditeur::Aucun};
  num = QString::number(ligne.Entier(0));
  description = ligne.Texte(1);
  actif = ligne.Entier(2) != 0;
  confirmation = ligne.Entier(3) != 0;
  // Index 0 is a real trigger, so a NULL column must be told apart from it.
  declencheur = ligne.EstNul(QStringLiteral("Declencheur")) ? QString()
                                                            : ListeDeclencheurs().value(static_cast<int>(ligne.Entier(4)));
  paramDeclencheur = ligne.Texte(5);
  // Each stored slot ends with a bar, so the split leaves one extra element at the end: "0;4;X;|"
  // gives two, and the test k + 1 >= size reads row 0 and empties row 1.
  const QStringList elements = ligne.Texte(6).split(u'|');
  for (int k = 0; k < kLignes; ++k) {
    LigneTache& cible = lignes[k];
    if (k + 1 >= elements.size()) {
      // Past the stored slots: an empty row.
      cible = LigneTache();
      continue;
    }
    const QStringList champs = elements.at(k).split(u';');
    // The -1 that Subordonne writes for a row without a task comes back as an empty task with
    // suppr off.
    const double tache = TraitementChaines::ValeurEnTete(champs.value(1));
    cible.jours = champs.value(0);
    cible.tache = tache >= 0 ? RegleProcessus::ListeTaches().value(static_cast<int>(std::lround(tache))) : QString();
    cible.parametre = champs.value(2);
    cible.parametre2 = champs.size() > 3 ? champs.at(3) : QString();
    cible.suppr = tache >= 0;
  }
  return {};
}

AvisEditeur EditeurProcessus::Verifier() const {
  // The first failing check decides the notice. Only row 0 must have days and a task; the rows
  // below may be left incomplete.
  if (declencheur.isEmpty()) return {QStringLiteral("Vous devez définir un déclencheur"), FocusEditeur::Declencheur};
  if (description.isEmpty()) return {QStringLiteral("Vous devez saisir une description"), FocusEditeur::Description};
  if (lignes[0].jours.isEmpty())
    return {QStringLiteral("Vous devez saisir le nombre de jours à partir duquel la tache s'exécutera. Mettre '0' pour "
                           "une exécution immédiate"),
            FocusEditeur::JPlus, 0};
  if (lignes[0].tache.isEmpty())
    return {QStringLiteral("Vous devez saisir au moins une action subordonnée"), FocusEditeur::TacheSub, 0};
  // ";" and "|" separate the fields and the tasks of the stored rule: typed
  // in a task, they would cut it (a reminder "Appeler ;demain" stored as
  // "Appeler ") or make a task of their own.
  for (int i = 0; i < kLignes; ++i) {
    // The task's name needs no check, as it is stored as a number.
    const struct {
      const QString& texte;
      FocusEditeur focus;
    } champs[] = {{lignes[i].jours, FocusEditeur::JPlus},
                  {lignes[i].parametre, FocusEditeur::ParamTacheSub},
                  {lignes[i].parametre2, FocusEditeur::ParamT2}};
    for (const auto& champ : champs)
      if (champ.texte.contains(u';') || champ.texte.contains(u'|'))
        return {QStringLiteral("Les caractères « ; » et « | » ne peuvent pas être employés dans les tâches (ligne %1) : "
                               "remplacez-les, par exemple par « , » ou « / ».")
                    .arg(i + 1),
                champ.focus, i};
  }
  return {};
}

QString EditeurProcessus::Subordonne() const {
  QString texte;
  // Empty rows are written too, which keeps the positions fixed. Days "0", task 4 and parameter
  // "X" give "0;4;X;|"; an empty row gives ";-1;;|".
  for (const LigneTache& ligne : lignes)
    texte += ligne.jours + u';' + QString::number(IndexTache(ligne.tache)) + u';' + ligne.parametre + u';' +
             ligne.parametre2 + u'|';
  return texte;
}

AvisEditeur EditeurProcessus::Enregistrer(Base& base) {
  if (const AvisEditeur avis = Verifier(); !avis.Ok()) return avis;
  QString stockee = description;
  stockee.replace(u'\'', u' ');
  // The order serves both statements below; the update adds Num at the end. True is stored as -1,
  // and Afficher takes any value but 0 as true.
  const QVariantList valeurs{stockee,
                             actif ? -1 : 0,
                             confirmation ? -1 : 0,
                             IndexDeclencheur(declencheur),
                             paramDeclencheur,
                             Subordonne(),
                             Horloge::MaintenantTexteBase()};
  auto echec = [&base] {
    // Read before Annuler, so that the reason shown is that of the failed step.
    const QString raison = base.DerniereErreur().description;
    base.Annuler();
    return AvisEditeur{QStringLiteral("Problème lors de l'enregistrement du processus") +
                           (raison.isEmpty() ? QString() : QStringLiteral(" : ") + raison),
                       FocusEditeur::Aucun};
  };
  if (!base.Debuter()) return echec();
  // A rule whose row has been deleted since it was loaded is not found here, and is inserted again
  // under a new number.
  const ValeurLue existe = base.Valeur(QStringLiteral("SELECT Num FROM Processus WHERE Num = ?"), {num.toLongLong()});
  if (existe.Echec()) return echec();
  qint64 numero = 0;
  if (existe.Trouvee()) {
    numero = existe.valeur.toLongLong();
    QVariantList parametres = valeurs;
    parametres << numero;
    if (!base.Executer(QStringLiteral("UPDATE Processus SET Description = ?, Actif = ?, Confirmation = ?, Declencheur = ?, "
                                      "Param = ?, Subordonne = ?, DtMAJ = ? WHERE Num = ?"),
                       parametres))
      return echec();
  } else {
    if (!base.Executer(QStringLiteral("INSERT INTO Processus (Description, Actif, Confirmation, Declencheur, Param, "
                                      "Subordonne, DtMAJ) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       valeurs))
      return echec();
    numero = base.DernierNum();
  }
  if (!base.Valider()) return echec();
  // The editor changes only after the commit: a failed save leaves the typed description and the
  // old num for another try, and a later save updates this same row.
  num = QString::number(numero);
  description = stockee;
  return {};
}

bool EditeurProcessus::Supprimer(Base& base, QString* message) {
  // The fields are left as they are; clearing them is up to the caller. The message is optional
  // and is written only on failure.
  if (base.Executer(QStringLiteral("DELETE FROM Processus WHERE Num = ?"), {num.toLongLong()})) return true;
  if (message)
    *message = QStringLiteral("Problème lors de la suppression du processus : ") + base.DerniereErreur().description;
  return false;
}
