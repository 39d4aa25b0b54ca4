/*
 * Decides whether and when an automatic process runs, and writes and rereads the texts that record
 * its runs. Passe tests a rule against its context, DoitTourner and Cases read the stored task
 * list, and DelaiEffectif turns a slot's delay into days. TexteJournal and TexteTache build the
 * event texts that EstJournalDe and LireTache later recognise, so the wording, the labels and the
 * line ends form a shared format: a change on one side must be made on the other. Nothing is kept
 * between calls except constant tables and patterns.
 */
#include "automation/RegleProcessus.h"

#include "core/TraitementChaines.h"

#include <QRegularExpression>
#include <cmath>

namespace RegleProcessus {

namespace {

// Both the writers and the readers use this pair; a text holding bare line feeds counts as a
// single line.
const QString kFinLigne = QStringLiteral("\r\n");
const QString kDestinataire = QStringLiteral("Destinataire : ");
const QString kExecutee = QStringLiteral("Tâche exécutée");

double EnTete(const QString& texte) { return TraitementChaines::ValeurEnTete(texte); }

// InStr's answer as a test: an empty text holds nothing, any other text
// holds the empty one.
bool Contient(const QString& texte, const QString& partie) {
  if (texte.isEmpty()) return false;
  return partie.isEmpty() || texte.contains(partie);
}

QString PremiereLigne(const QString& texte) {
  const qsizetype fin = texte.indexOf(kFinLigne);
  return fin < 0 ? texte : texte.left(fin);
}

}  // namespace

const QStringList& ListeTaches() {
  // A label's position is its task kind, and LireTache looks for the same label in stored events:
  // reordering or rewording one makes events already written unreadable.
  static const QStringList libelles{
      QStringLiteral("Alerte invasive à l'utilisateur >"),
      QStringLiteral("Alerte invasive à tous les utilisateurs"),
      QStringLiteral("Création d'un rappel à l'utilisateur >"),
      QStringLiteral("Création d'une tâche de rappel"),
      QStringLiteral("Envoi auto. d'un E-mail sur le modèle >"),
      QStringLiteral("Passage du contact dans la catégorie >"),
      QStringLiteral("Impression immédiate d'un courrier >"),
  };
  return libelles;
}

int Jours(double delai) { return static_cast<int>(std::lround(delai)); }

QList<Case> Cases(const QString& subordonne) {
  const QStringList elements = subordonne.split(u'|');
  QList<Case> cases;
  // Stops before the last item, which is what follows the final bar: "3;2;Appel;|" splits in two
  // and gives one slot, and an empty list gives none.
  for (qsizetype i = 0; i + 1 < elements.size(); ++i) {
    const QStringList champs = elements.at(i).split(u';');
    Case c;
    c.delai = EnTete(champs.value(0));
    c.tache = Jours(EnTete(champs.value(1)));
    c.parametre = champs.value(2);
    // "3;2;Appel" leaves second unset while "3;2;Appel;" sets it to an empty text, for which
    // TexteTache still adds a line.
    if (champs.size() > 3) c.second = champs.at(3);
    cases << c;
  }
  return cases;
}

double DelaiMaximal(const QString& subordonne) {
  double maximum = 0;
  // Unlike Cases, this also reads the item after the last bar; starting from 0 hides negative
  // delays.
  for (const QString& element : subordonne.split(u'|')) maximum = std::max(maximum, EnTete(element));
  return maximum;
}

bool DoitTourner(int declencheur, const QString& subordonne) {
  if (declencheur == 0 || declencheur == 4) return true;
  const QStringList elements = subordonne.split(u'|');
  double somme = 0;
  // Delays -1, 0, 0, 0 add up to -1 and stop the rule; -1, 2, 0, 0 give 1 and let it run. Later
  // slots don't count.
  for (qsizetype i = 0; i < 4 && i < elements.size(); ++i) somme += EnTete(elements.at(i));
  return somme > -1;
}

bool Passe(const Declenchement& d, const QString& param) {
  using TraitementChaines::NormaliserTexte;
  switch (d.declencheur) {
    case 0:
      // The context's text must contain the rule's Param, not the reverse.
      return Contient(NormaliserTexte(d.parametre), NormaliserTexte(param));
    case 1:
    case 5:
    case 7:
      return NormaliserTexte(param) == NormaliserTexte(d.parametre);
    case 2:
    case 4:
      return true;
    case 3:
      // Exactly the card's text: same letters, same case.
      return d.prospectCharge && param == d.categorieCarte;
    case 6:
      // Upper case only: accents are not folded.
      return d.prospectCharge && Contient(d.texte.toUpper(), param.toUpper());
    default:
      return false;
  }
}

int DelaiEffectif(const Case& c, int declencheur, const QString& paramRegle, bool weekEndChome, const QDate& aujourdhui) {
  // The trigger-4 shift replaces the delay, week-end rule included.
  if (declencheur == 4) return Jours(365 - EnTete(paramRegle) + c.delai);
  double delai = c.delai;
  if (weekEndChome && (c.tache == RappelUtilisateur || c.tache == TacheRappel)) {
    // Both days move to Monday: from a Thursday, a delay of 2 falls on Saturday and becomes 4, a
    // delay of 3 falls on Sunday and also becomes 4.
    if (aujourdhui.addDays(Jours(delai)).dayOfWeek() == Qt::Sunday) delai += 1;
    if (aujourdhui.addDays(Jours(delai)).dayOfWeek() == Qt::Saturday) delai += 2;
  }
  return Jours(delai);
}

QString TexteJournal(qint64 num, const QString& description, const QString& libelleDeclencheur,
                     const QString& parametre, double delaiMaximal, const QString& initiateur, qint64 numContact) {
  // The description is joined after arg has run, so a "%1" typed in it stays as it is.
  QString texte = QStringLiteral("Processus automatique (PRC%1) ").arg(num) + description + kFinLigne;
  texte += QStringLiteral("Déclencheur : ") + libelleDeclencheur + u' ' + parametre + kFinLigne;
  texte += QStringLiteral("Durée de %1 jours").arg(Jours(delaiMaximal) + 1) + kFinLigne;
  texte += QStringLiteral("Initiateur  : ") + initiateur + kFinLigne;
  if (numContact > 0) texte += kDestinataire + u' ' + QString::number(numContact);
  return texte;
}

QString TexteTache(qint64 num, const Case& c, qint64 numContact) {
  // A kind outside the list gives an empty label here, since value() tolerates a bad index where
  // at() would not.
  QString texte = QStringLiteral("Processus (PRC%1) (TRC%2)").arg(num).arg(c.tache) + kFinLigne +
                  ListeTaches().value(c.tache) + u':' + c.parametre;
  switch (c.tache) {
    case RappelUtilisateur:
    case TacheRappel:
      if (c.second) texte += kFinLigne + *c.second;
      break;
    case EnvoiMail:
    case Impression:
      texte += kFinLigne;
      if (numContact > 0) texte += kDestinataire + u' ' + QString::number(numContact);
      break;
    default:
      break;
  }
  return texte;
}

bool EstJournalDe(const QString& detail, const QString& description) {
  static const QRegularExpression entete(QStringLiteral("^Processus automatique \\(PRC[0-9]+\\) "),
                                         QRegularExpression::CaseInsensitiveOption);
  const QString ligne = PremiereLigne(detail);
  const QRegularExpressionMatch m = entete.match(ligne);
  if (!m.hasMatch()) return false;
  // The run number is skipped, so any earlier run with this description matches.
  return ligne.mid(m.capturedLength()).compare(description, Qt::CaseInsensitive) == 0;
}

std::optional<TacheExecutable> LireTache(const QString& utilisateur, const QString& detail) {
  static const QRegularExpression entete(QStringLiteral("^Processus \\(PRC[0-9]+\\) \\(TRC([456])\\)$"));
  if (utilisateur != u"Systeme" || detail.contains(kExecutee)) return std::nullopt;
  const QStringList lignes = detail.split(kFinLigne);
  const QRegularExpressionMatch m = entete.match(lignes.first());
  if (!m.hasMatch() || lignes.size() < 2) return std::nullopt;
  TacheExecutable tache;
  tache.tache = m.captured(1).toInt();
  // The pattern admits only 4, 5 and 6, which keeps this index within the list.
  const QString& libelle = ListeTaches().at(tache.tache);
  const QString& seconde = lignes.at(1);
  if (!seconde.startsWith(libelle + u':')) return std::nullopt;
  tache.parametre = seconde.mid(libelle.size() + 1);
  const qsizetype destinataire = detail.indexOf(kDestinataire);
  if (destinataire >= 0) tache.numContact = static_cast<qint64>(EnTete(detail.mid(destinataire + kDestinataire.size())));
  return tache;
}

// An invalid instant gives an empty text.
QString DateHeure(const QDateTime& instant) { return instant.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

}  // namespace RegleProcessus
