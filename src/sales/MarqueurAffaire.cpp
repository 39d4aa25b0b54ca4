/*
 * Splits a company's remark into its marker line and the user's own text, and puts them together
 * again. Marqueur, Remarque and AvecMarqueur share one cut and one test of the first line, and Sql
 * states the same rule for queries, so a change to the rule must be made in both. Ecrire applies
 * it to the stored row.
 */
#include "sales/MarqueurAffaire.h"

#include "core/Base.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"

namespace MarqueurAffaire {

namespace {

// The first line and where the rest begins (after its CR LF, CR or LF);
// the rest begins past the end when there is a single line.
struct Decoupe {
  QString premiere;
  qsizetype debutReste = 0;
};

Decoupe Decouper(const QString& remarques) {
  for (qsizetype i = 0; i < remarques.size(); ++i) {
    const QChar c = remarques[i];
    if (c != u'\r' && c != u'\n') continue;
    // CR LF counts as one break: in "AFFAIRE", CR LF, "Rappeler" the break is at 7 and the rest
    // begins at 9, without a stray LF.
    const qsizetype fin = c == u'\r' && i + 1 < remarques.size() && remarques[i + 1] == u'\n' ? i + 2 : i + 1;
    return {remarques.left(i), fin};
  }
  return {remarques, remarques.size()};
}

}  // namespace

bool EstLigneMarqueur(const QString& ligne) {
  // The comparison heeds case, so "AFFAIRE" needs its own test beside the "Affaire" prefix.
  return ligne == kSuivie || ligne == kPasUneAffaire || ligne == kNeCorrespondPas || ligne.startsWith(u"Affaire");
}

QString Marqueur(const QString& remarques) {
  const Decoupe d = Decouper(remarques);
  return EstLigneMarqueur(d.premiere) ? d.premiere : QString();
}

QString Remarque(const QString& remarques) {
  const Decoupe d = Decouper(remarques);
  return EstLigneMarqueur(d.premiere) ? remarques.mid(d.debutReste) : remarques;
}

QString AvecMarqueur(const QString& remarques, const QString& marqueur) {
  const QString reste = Remarque(remarques);
  if (marqueur.isEmpty()) return reste;
  return reste.isEmpty() ? marqueur : marqueur + QStringLiteral("\r\n") + reste;
}

QString Sql(const QString& colonne) {
  // The first line: up to the first CR or LF.
  const QString premiere =
      QStringLiteral("substr(%1, 1, instr(replace(%1, char(10), char(13)) || char(13), char(13)) - 1)").arg(colonne);
  // A CR is added to the text before the search, so instr finds one even in a single line. The
  // prefix is compared with substr because LIKE would ignore case.
  return QStringLiteral(
             "(CASE WHEN %1 IS NULL THEN NULL WHEN %2 IN ('AFFAIRE', 'NPAFF', 'Ne correspond pas à une affaire') "
             "OR substr(%2, 1, 7) = 'Affaire' THEN %2 ELSE '' END)")
      .arg(colonne, premiere);
}

bool Ecrire(Base& base, qint64 numSoc, const QString& marqueur) {
  Transaction transaction(base);
  if (!transaction.EstOuverte()) return false;
  const ValeurLue actuelle = base.Valeur(QStringLiteral("SELECT Remarques FROM Societes WHERE Num = ?"), {numSoc});
  if (!actuelle.Trouvee()) return false;
  if (!base.Executer(QStringLiteral("UPDATE Societes SET Remarques = ?, DtMAJ = ? WHERE Num = ?"),
                     {AvecMarqueur(actuelle.valeur.toString(), marqueur), Horloge::MaintenantTexteBase(), numSoc}))
    return false;
  if (!transaction.Valider()) return false;
  // Sent only once Valider has succeeded, so a failed write announces nothing.
  Q_EMIT Notificateur::Instance().SocieteModifiee(int(numSoc));
  return true;
}

}  // namespace MarqueurAffaire
