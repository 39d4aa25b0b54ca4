/*
 * Filters the variable catalogue for display and sends a chosen variable to the active editor. The
 * filter keeps the headings and blanks at first because the clean-up needs them to recognise empty
 * groups.
 */
#include "templates/VariablesEditeur.h"

#include "templates/CatalogueVariables.h"
#include "templates/ChampsFusionTx.h"
#include "templates/EditeurModeles.h"
#include "core/HoteEditeurHtml.h"
#include "templates/SurfaceModeleTx.h"

namespace VariablesEditeur {

namespace {

bool EstCachee(const QString& item) {
  for (const QString& mot : MotsCaches)
    if (item.contains(mot, Qt::CaseSensitive)) return true;
  return false;
}

}  // namespace

QStringList Rechercher(const QStringList& catalogue, const QString& recherche) {
  QStringList liste;
  liste.reserve(catalogue.size() + 1);
  const auto garder = [&](const QString& item) {
    if (item.isEmpty() || CatalogueVariables::EstEntete(item) ||
        (item.contains(recherche, Qt::CaseInsensitive) && !EstCachee(item)))
      liste.append(item);
  };
  for (const QString& item : catalogue) garder(item);
  // Closes the last group, so that it can show the two blanks in a row too.
  garder(QString());
  // A group reads heading, blank, its variables, blank: two blanks in a row
  // close a group that kept nothing. The scan goes on below the block it
  // took out.
  for (qsizetype i = liste.size() - 2; i >= 1;) {
    if (liste.at(i).isEmpty() && liste.at(i + 1).isEmpty()) {
      liste.remove(i - 1, 3);
      i -= 3;
    } else {
      --i;
    }
  }
  return liste;
}

bool Inserer(const QString& item, int typeEditeur, HoteEditeurHtml& hote, SurfaceModeleTx& tx, VueEditeurModeles& vue) {
  const QString jeton = CatalogueVariables::Jeton(item);
  if (jeton.isEmpty()) return false;
  switch (typeEditeur) {
    case TypesEditeur::Html: return EditeurHtml::InsererVariable(hote, jeton + u' ');
    case TypesEditeur::TraitementTexte: {
      DocumentTx* document = tx.Document();
      if (!document || jeton.size() < 2) return false;
      // The word processor takes a field name, without the token's first and last characters and
      // in lower case: "#NOM#" becomes "nom". The other editors get the token itself and a blank.
      ModelesManager::InsertFieldTo(*document, jeton.mid(1, jeton.size() - 2).toLower(), true);
      return true;
    }
    case TypesEditeur::Sms: vue.DefinirTexteSms(vue.TexteSms() + jeton + u' '); return true;
    default: return false;
  }
}

}  // namespace VariablesEditeur
