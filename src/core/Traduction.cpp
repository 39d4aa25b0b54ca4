#include "core/Traduction.h"

#include "core/Fichiers.h"
#include "core/TraitementChaines.h"
#include "platform/Environnement.h"

#include <QFileInfo>

namespace {

using TraitementChaines::SansBlancs;

TableTraduction& TableProcessus() {
  static TableTraduction table;
  return table;
}

void Charger() {
  if (!TableProcessus().EstVide()) return;
  const QString chemin = Traduction::CheminFichier();
  const QFileInfo info(chemin);
  if (!info.isFile()) return;
  // An empty file has no line at all; LireFichier cannot tell it from one
  // empty line.
  const QStringList lignes =
      info.size() == 0 ? QStringList() : Fichiers::LireFichier(chemin).split(QStringLiteral("\r\n"));
  TableProcessus() = TableTraduction::DepuisLignes(lignes);
}

}  // namespace

TableTraduction TableTraduction::DepuisLignes(const QStringList& lignes) {
  TableTraduction table;
  table.m_table = QStringLiteral("|");
  for (const QString& ligne : lignes) {
    // A line without "|" is no pair. Kept as its bare text, its closing bar
    // and the next line's opening bar would make it read as a pair with an
    // empty translation; it keeps its place as an empty line instead, so the
    // first line stays first.
    const QString paire = SansBlancs(ligne);
    table.m_table += u'|' + (paire.contains(u'|') ? paire : QString()) + u'|';
  }
  return table;
}

QString TableTraduction::Traduire(const QString& texte) const {
  const QString s = SansBlancs(texte);
  if (m_table.isEmpty()) return s;
  const QString cherche = QStringLiteral("||") + s + u'|';
  const qsizetype position = m_table.indexOf(cherche);
  if (position <= 0) return s;
  const qsizetype debut = position + cherche.size();
  const qsizetype fin = m_table.indexOf(u'|', debut);
  return m_table.mid(debut, fin < 0 ? -1 : fin - debut);
}

QString TableTraduction::TraduireInverse(const QString& texte) const {
  const QString s = SansBlancs(texte);
  if (m_table.isEmpty()) return s;
  const qsizetype position = m_table.indexOf(u'|' + s + QStringLiteral("||"));
  if (position <= 0) return s;
  const qsizetype debut = m_table.lastIndexOf(u'|', position - 1) + 1;
  return m_table.mid(debut, position - debut);
}

QString Traduire(const QString& texte) { return TableProcessus().Traduire(texte); }

QString TraduireInverse(const QString& texte) { return TableProcessus().TraduireInverse(texte); }


namespace Traduction {

QString CheminFichier() { return Environnement::ProgramFiles() + QStringLiteral("/Brennix/translation.txt"); }

void Reinitialiser() { TableProcessus() = TableTraduction(); }

bool ChargerTable() {
  Charger();
  return !TableProcessus().EstVide();
}

}  // namespace Traduction
