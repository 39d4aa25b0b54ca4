/*
 * Locates the shared feed file and takes its entries apart. Entrees cuts a text into entries, and
 * EstVisiblePour decides on one entry from what Analyser reads in it.
 */
#include "core/FilPartage.h"

#include "core/Principale.h"
#include "core/TraitementChaines.h"

#include <QDateTime>
#include <QFileInfo>

namespace FilPartage {

QString Chemin() { return Principale::Chemin + QStringLiteral("/Kestrin.dat"); }

QString DateDuFil() {
  const QFileInfo fichier(Chemin());
  if (!fichier.exists()) return {};
  return fichier.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

Entree Analyser(const QString& ligne) {
  Entree entree;
  // Position 6 follows "HH:MM ". In "14:05 AB : Accueil > Bonjour" the separator is at 8, the text
  // at 11 and the arrow at 19, giving "AB" and "Accueil".
  const qsizetype separateur = ligne.indexOf(QStringLiteral(" : "), 6);
  if (separateur < 0) return entree;
  entree.initiales = ligne.mid(6, separateur - 6);
  const qsizetype debut = separateur + 3;
  const qsizetype fleche = ligne.indexOf(u'>');
  // With two-letter initials this is the first ">" beyond position 10.
  if (fleche < separateur + 2) return entree;
  entree.adressee = true;
  // The floor of 0 matters when ">" opens the text: mid with a negative length would return the
  // whole rest.
  entree.destinataire = ligne.mid(debut, qMax<qsizetype>(0, fleche - 1 - debut));
  return entree;
}

QStringList Entrees(const QString& texte) {
  return QString(texte).replace(QStringLiteral("§"), QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
}

bool EstVisiblePour(const QString& ligne, const QString& utilisateur) {
  const Entree entree = Analyser(ligne);
  if (!entree.adressee) return true;
  return entree.destinataire == utilisateur || entree.initiales == TraitementChaines::Initiales(utilisateur);
}

}  // namespace FilPartage
