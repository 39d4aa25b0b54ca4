/*
 * Reads the end of the trace file, derives from it the indicator text and the decision to rebuild
 * the list, and computes the window layout. The functions keep no state: times, cache date and
 * window sizes all come in as arguments.
 */
#include "mail/CycleMessagerie.h"

#include "core/Fichiers.h"

#include "core/Ansi.h"

#include <QFile>

namespace Messagerie {

namespace {

constexpr qint64 kBloc = 512;
constexpr int kMinimum = 5000;

}  // namespace

QString DerniereLigne(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return QString();
  const qint64 taille = fichier.size();
  // A growing block from the end, until a line break stands before the
  // last line or the block holds the whole file.
  for (qint64 bloc = kBloc;; bloc *= 4) {
    // Each pass rereads from a start four times further back. The start reaches 0 at the latest
    // when the block covers the file, which ends the loop.
    const qint64 debut = qMax<qint64>(0, taille - bloc);
    if (!fichier.seek(debut)) return QString();
    const QByteArray fin = fichier.read(taille - debut);
    qsizetype bout = fin.size();
    while (bout > 0 && (fin.at(bout - 1) == '\r' || fin.at(bout - 1) == '\n')) --bout;
    // The guard matters because a start index of -1 would make lastIndexOf search from the end.
    // For "a\r\nb\r\n", bout is 4 and saut is 2, which leaves "b".
    const qsizetype saut = bout > 0 ? qMax(fin.lastIndexOf('\n', bout - 1), fin.lastIndexOf('\r', bout - 1)) : -1;
    if (saut >= 0 || debut == 0) return Fichiers::DecoderTexte(fin.mid(saut + 1, bout - saut - 1));
  }
}

Indicateur EtatActualisation(const QDateTime& trace, const QString& derniereLigne, const QDateTime& maintenant) {
  Indicateur etat;
  // Compares calendar minutes, not elapsed time: a trace written at 10:14:59 is already past at
  // 10:15:01.
  const bool memeMinute = trace.date() == maintenant.date() && trace.time().hour() == maintenant.time().hour() &&
                          trace.time().minute() == maintenant.time().minute();
  if (memeMinute) {
    etat.texte = QStringLiteral("Actualisation en cours...    ") + derniereLigne;
    const bool fini = etat.texte.contains(QStringLiteral("Fin")) || etat.texte.contains(QStringLiteral("Cache"));
    etat.couleur = fini ? kCouleurRepos : kCouleurEnCours;
  } else {
    etat.texte = QStringLiteral("Dernières actualisation le ") + trace.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  }
  return etat;
}

bool RechargerApresTrace(const QDateTime& trace, const QString& derniereLigne, const QDateTime& cache) {
  const bool fini = derniereLigne.contains(QStringLiteral(" : Fin")) || derniereLigne.contains(QStringLiteral("Cache"));
  // The strict comparison stops repeated rebuilds: once the cache is as recent as the trace,
  // nothing happens until the trace changes.
  return fini && (!cache.isValid() || cache < trace);
}

Disposition Disposer(int largeur, int hauteur, int hautArbre, int gaucheZone, int largeurVersion) {
  Disposition d;
  d.largeur = qMax(largeur, kMinimum);
  d.hauteur = qMax(hauteur, kMinimum);
  d.hauteurArbre = d.hauteur - hautArbre - 1100;
  d.hautBande = d.hauteur - 900;
  d.largeurBande = d.largeur + 500;
  d.hautEtat = d.hautBande + 50;
  d.largeurZone = d.largeur - gaucheZone - 3500;
  d.hauteurZone = d.hauteurArbre + 650;
  // With width 20000 and gaucheZone 4000 the zone gets 12500 and the panel shows. With width 10000
  // only 2500 would remain, so the panel goes and the zone widens to 5850.
  d.panneauDroit = d.largeurZone >= kMinimum;
  if (!d.panneauDroit) d.largeurZone = d.largeur - gaucheZone - 150;
  d.gauchePanneau = d.largeur - 3400;
  d.hauteurPanneau = d.hauteurZone;
  d.largeurCadre = d.largeurZone - 200;
  d.hauteurCadre = d.hauteurZone - 550;
  d.largeurNavigateur = d.largeurCadre + 60;
  d.hauteurNavigateur = d.hauteurCadre + 60;
  d.gaucheVersion = gaucheZone + d.largeurZone - largeurVersion - 500;
  d.gaucheMenu6 = d.largeur - 1000;
  return d;
}

}  // namespace Messagerie
