#include "reporting/ValeursPage.h"

#include "core/Base.h"
#include "core/Fenetres.h"
#include "core/Formats.h"
#include "core/Horloge.h"
#include "core/PageImprimee.h"
#include "core/Principale.h"
#include "core/Traduction.h"

#include <QWidget>

QString TexteValeur(const QVariant& valeur) {
  switch (valeur.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      return QString();
    case QMetaType::Double:
      return Formats::NombreGeneral(valeur.toDouble());
    case QMetaType::QByteArray:
      return QString();
    case QMetaType::QString: {
      const QString texte = valeur.toString();
      // Only a text of a stored date's shape is read as one.
      if ((texte.size() == 10 || texte.size() == 19) && texte.at(4) == u'-') return Formats::TexteDateJet(texte);
      return texte;
    }
    default:
      return valeur.toString();
  }
}

QString Libelle(const QString& texte) {
  qsizetype debut = 0;
  while (debut < texte.size() && texte.at(debut) == u' ') ++debut;
  qsizetype fin = texte.size();
  while (fin > debut && texte.at(fin - 1) == u' ') --fin;
  return texte.left(debut) + Traduire(texte) + texte.mid(fin);
}

QString Rangee::Html(const QString& nom) const { return PageImprimee::Echapper(Texte(nom)); }

Rangees LireRangees(Enregistrements& resultat) {
  Rangees rangees;
  QStringList noms;
  for (int i = 0; i < resultat.NombreChamps(); ++i) noms << resultat.NomChamp(i);
  for (; !resultat.EstFin(); resultat.Suivant()) {
    Rangee rangee;
    for (int i = 0; i < noms.size(); ++i) rangee.Definir(noms.at(i), resultat.Champ(i));
    rangees << rangee;
  }
  resultat.Fermer();
  return rangees;
}

ContextePage ContextePage::Courant() {
  const auto* principale = dynamic_cast<const QWidget*>(Fenetres::Cadre());
  QString legende = principale ? principale->windowTitle() : QString();
  if (legende.isEmpty()) legende = QStringLiteral("Brennix");
  return {Horloge::Aujourdhui(), Principale::Utilisateur(), legende};
}
