/*
 * Runs scripts held as JSON values and gathers what they give into one text. Eval walks the items
 * of a script and ExecCommand takes one value; both hand over to Executer, which dispatches on the
 * kind of value, and the command methods call Executer again for the members they run. A failing
 * step records its error through Echouer and returns false, which the callers pass up until
 * ResultatEchec turns it into a result without output. m_variables is not cleared between runs, so
 * on the same object a later script reads what an earlier one set.
 */
#include "core/cJSONScript.h"

#include "core/BoiteSaisie.h"
#include "core/JSON.h"
#include "core/MessageBox.h"
#include "core/cStringBuilder.h"

namespace {

// Executer tests this before it adds its own level, so 41 nested calls run (m_niveau 0 to 40) and
// the 42nd gives the error text.
constexpr int kNiveauMax = 40;

QString DescriptionErreur(int erreur) {
  switch (erreur) {
    case cJSONScript::ErreurTypeIncompatible: return QStringLiteral("Type incompatible");
    case cJSONScript::ErreurNullIncorrect: return QStringLiteral("Utilisation incorrecte de Null");
    default: return QStringLiteral("Objet requis");
  }
}

// Equality ignores letter case, but the orderings compare the character codes of texts, numbers
// included: "10" gt "9" is false because "1" comes before "9". A type not listed gives false, so
// the condition takes its "false" branch.
bool Compare(const QString& type, const QString& a, const QString& b) {
  if (type == u"eq") return a.compare(b, Qt::CaseInsensitive) == 0;
  if (type == u"gt") return a > b;
  if (type == u"lt") return a < b;
  if (type == u"gte") return a >= b;
  if (type == u"lte") return a <= b;
  return false;
}

}  // namespace

ResultatScript cJSONScript::Eval(const QString& script) {
  const ValeurJson lu = JSON::AnalyserJson(script);
  const QString erreurs = JSON::LireErreursJson();
  // A lone number, text or null also stops here, even when it reads cleanly; the result then has
  // erreur 0 and no output.
  if (!erreurs.isEmpty() || !lu.EstObjet()) {
    AfficherMessage(erreurs, 0);
    return {};
  }
  // Without this an empty dictionary, which fails nothing, would return the error of the previous
  // run through ResultatEchec.
  m_echec = {};
  // A dictionary has no items 1, 2...: reading its first one fails.
  if (const auto dictionnaire = lu.Dictionnaire()) {
    if (dictionnaire->Nombre() > 0) Echouer(ErreurObjetRequis);
    return ResultatEchec();
  }
  cStringBuilder sortie;
  // Liste() returns a temporary pointer; lu holds the same list and keeps it alive during the
  // loop. A bare number or Boolean item ends the run, though Executer accepts one inside a nested
  // list.
  for (const ValeurJson& item : lu.Liste()->Elements()) {
    QString texte;
    if (item.EstNul()) {
      texte = QStringLiteral("null");
    } else if (item.Type() == ValeurJson::Genre::Texte) {
      texte = item.Texte();
    } else if (!item.EstObjet()) {
      Echouer(ErreurObjetRequis);
      return ResultatEchec();
    } else if (!Executer(item, texte)) {
      return ResultatEchec();
    }
    sortie.Append(texte);
  }
  return {sortie.ToString(), 0, QString()};
}

ResultatScript cJSONScript::ExecCommand(const ValeurJson& valeur) {
  m_echec = {};
  QString sortie;
  if (!Executer(valeur, sortie)) return ResultatEchec();
  return {sortie, 0, QString()};
}

ResultatScript cJSONScript::ResultatEchec() const { return {QString(), m_echec.erreur, m_echec.description}; }

bool cJSONScript::Executer(const ValeurJson& valeur, QString& resultat) {
  // Too deep is not a failure: the message becomes part of the output and the run goes on.
  if (m_niveau > kNiveauMax) {
    resultat = QStringLiteral("ERROR: Nesting level exceeded.");
    return true;
  }
  // The cases below leave by break, not return, so that the decrement after the switch is reached;
  // m_niveau outlives the run, and a missed decrement would reduce the depth left for later ones.
  ++m_niveau;
  cStringBuilder sortie;
  bool reussi = true;
  switch (valeur.Type()) {
    case ValeurJson::Genre::Booleen:
      sortie.Append(valeur.Booleen() ? QStringLiteral("true") : QStringLiteral("false"));
      break;
    case ValeurJson::Genre::Nul:
      sortie.Append(QStringLiteral("null"));
      break;
    case ValeurJson::Genre::Texte:
      sortie.Append(valeur.Texte());
      break;
    case ValeurJson::Genre::Liste:
      for (const ValeurJson& element : valeur.Liste()->Elements()) {
        QString texte;
        if (!(reussi = Executer(element, texte))) break;
        sortie.Append(texte);
      }
      break;
    case ValeurJson::Genre::Dictionnaire:
      reussi = ExecuterCommandes(*valeur.Dictionnaire(), sortie);
      break;
    case ValeurJson::Genre::Vide:
    case ValeurJson::Genre::Nombre: {
      // A decimal comma of the regional form becomes a point.
      QString texte;
      TexteBrut(valeur, texte);
      sortie.Append(texte.replace(u',', u'.'));
      break;
    }
  }
  --m_niveau;
  if (reussi) resultat = sortie.ToString();
  return reussi;
}

// Commands run in the order their keys were added and stop at the first failure; variables set and
// messages shown by then stay.
bool cJSONScript::ExecuterCommandes(const DictionnaireJson& commandes, cStringBuilder& sortie) {
  for (qsizetype i = 0; i < commandes.Nombre(); ++i) {
    if (!ExecuterCommande(commandes.Cles().at(i), commandes.Valeurs().at(i), sortie)) return false;
  }
  return true;
}

bool cJSONScript::ExecuterCommande(const QString& cle, const ValeurJson& parametre, cStringBuilder& sortie) {
  const QString commande = cle.toLower();
  if (commande == u"return") {
    QString texte;
    if (!TexteBrut(parametre, texte)) return false;
    sortie.Append(texte);
    return true;
  }
  static const QStringList kCommandesAParametres = {QStringLiteral("alert"), QStringLiteral("input"),
                                                    QStringLiteral("switch"), QStringLiteral("set"),
                                                    QStringLiteral("get"), QStringLiteral("if")};
  if (!kCommandesAParametres.contains(commande)) return AppelModele(cle, parametre, sortie);

  const auto parametres = parametre.Dictionnaire();
  if (!parametres) return Echouer(ErreurObjetRequis);
  if (commande == u"alert") return Alerte(*parametres);
  if (commande == u"input") return Saisie(*parametres, sortie);
  if (commande == u"switch") return Selection(*parametres, sortie);
  if (commande == u"set") return Affecter(*parametres);
  if (commande == u"get") return Lire(*parametres, sortie);
  return Condition(*parametres, sortie);
}

bool cJSONScript::Alerte(const DictionnaireJson& parametres) {
  QString message;
  if (!ExecuterMembre(parametres, QStringLiteral("message"), message)) return false;
  AfficherMessage(message, 0);
  return true;
}

bool cJSONScript::Saisie(const DictionnaireJson& parametres, cStringBuilder& sortie) {
  QString invite, titre, defaut;
  if (!ExecuterMembre(parametres, QStringLiteral("prompt"), invite) ||
      !ExecuterMembre(parametres, QStringLiteral("title"), titre) ||
      !ExecuterMembre(parametres, QStringLiteral("default"), defaut))
    return false;
  sortie.Append(DemanderSaisie(invite, titre, defaut));
  return true;
}

bool cJSONScript::Selection(const DictionnaireJson& parametres, cStringBuilder& sortie) {
  QString defaut, cas;
  // The default is run before the cases are looked at, so commands inside it take effect even when
  // a case matches.
  if (!ExecuterMembre(parametres, QStringLiteral("default"), defaut) ||
      !ExecuterMembre(parametres, QStringLiteral("case"), cas))
    return false;
  const ValeurJson items = parametres.Valeur(QStringLiteral("items"));
  if (const auto dictionnaire = items.Dictionnaire()) {
    // Its elements would be its keys, texts without a "case" member.
    if (dictionnaire->Nombre() > 0) return Echouer(ErreurObjetRequis);
  } else if (!items.Liste()) {
    return Echouer(ErreurObjetRequis);
  } else {
    for (const ValeurJson& element : items.Liste()->Elements()) {
      const auto choix = element.Dictionnaire();
      if (!choix) return Echouer(ErreurObjetRequis);
      const ValeurJson casDuChoix = choix->Valeur(QStringLiteral("case"));
      if (casDuChoix.EstNul()) continue;  // a null case equals nothing
      QString texte;
      // The case of an item is read, not run. Letter case is ignored and the first match wins, so
      // the "return" of the other items is not run.
      if (!TexteBrut(casDuChoix, texte)) return false;
      if (texte.toLower() != cas.toLower()) continue;
      QString retour;
      if (!ExecuterMembre(*choix, QStringLiteral("return"), retour)) return false;
      sortie.Append(retour);
      return true;
    }
  }
  sortie.Append(defaut);
  return true;
}

bool cJSONScript::Affecter(const DictionnaireJson& parametres) {
  QString nom, valeur;
  // The name is taken as it is, while the value is run once, here, and kept as text. Member names
  // compare exactly, so "Value" needs its capital although command names do not.
  if (!TexteBrut(parametres.Valeur(QStringLiteral("name")), nom) ||
      !ExecuterMembre(parametres, QStringLiteral("Value"), valeur))
    return false;
  m_variables.insert(nom, valeur);
  return true;
}

bool cJSONScript::Lire(const DictionnaireJson& parametres, cStringBuilder& sortie) {
  QString nom, valeur;
  if (!TexteBrut(parametres.Valeur(QStringLiteral("name")), nom)) return false;
  const auto variable = m_variables.constFind(nom);
  if (variable != m_variables.cend() && !Executer(ValeurJson(*variable), valeur)) return false;
  // A variable holding the empty text counts as missing; the default is run only in these two
  // cases.
  if (valeur.isEmpty() && !ExecuterMembre(parametres, QStringLiteral("default"), valeur)) return false;
  sortie.Append(valeur);
  return true;
}

bool cJSONScript::Condition(const DictionnaireJson& parametres, cStringBuilder& sortie) {
  QString valeur1, valeur2, type;
  if (!ExecuterMembre(parametres, QStringLiteral("Value1"), valeur1) ||
      !ExecuterMembre(parametres, QStringLiteral("Value2"), valeur2))
    return false;
  const ValeurJson typeLu = parametres.Valeur(QStringLiteral("type"));
  // A null type names no comparison.
  if (!typeLu.EstNul() && !TexteBrut(typeLu, type)) return false;
  const bool vrai = !typeLu.EstNul() && Compare(type.toLower(), valeur1, valeur2);
  QString resultat;
  // Only the chosen branch is run, so commands in the other have no effect. A missing type reads
  // as the empty text and chooses "false".
  if (!ExecuterMembre(parametres, vrai ? QStringLiteral("true") : QStringLiteral("false"), resultat)) return false;
  sortie.Append(resultat);
  return true;
}

// Member names are dropped and the values joined in order: the key "client" with {"a": "x", "b":
// 1} gives CLIENT(x,1) between the template marks. A parameter that is neither a dictionary nor a
// text leaves the parentheses empty.
bool cJSONScript::AppelModele(const QString& cle, const ValeurJson& parametre, cStringBuilder& sortie) {
  QString parametres;
  if (const auto dictionnaire = parametre.Dictionnaire()) {
    QStringList textes;
    for (const ValeurJson& valeur : dictionnaire->Valeurs()) {
      QString texte;
      if (!TexteBrut(valeur, texte)) return false;
      textes << texte;
    }
    parametres = textes.join(u',');
  } else if (parametre.Type() == ValeurJson::Genre::Texte) {
    parametres = parametre.Texte();
  }
  sortie.Append(QStringLiteral("<%") + cle.toUpper() + u'(' + parametres + QStringLiteral(")%>"));
  return true;
}

bool cJSONScript::ExecuterMembre(const DictionnaireJson& parametres, const QString& nom, QString& sortie) {
  return Executer(parametres.Valeur(nom), sortie);
}

// Differs from Executer: true gives "Vrai" rather than "true", 2.5 gives "2,5" rather than "2.5",
// and null, lists and dictionaries end the run with an error.
bool cJSONScript::TexteBrut(const ValeurJson& valeur, QString& texte) {
  switch (valeur.Type()) {
    case ValeurJson::Genre::Vide: texte.clear(); return true;
    case ValeurJson::Genre::Texte: texte = valeur.Texte(); return true;
    case ValeurJson::Genre::Nombre: texte = valeur.Nombre().Texte(u','); return true;
    case ValeurJson::Genre::Booleen:
      texte = valeur.Booleen() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
      return true;
    case ValeurJson::Genre::Nul: return Echouer(ErreurNullIncorrect);
    default: return Echouer(ErreurTypeIncompatible);
  }
}

bool cJSONScript::Echouer(int erreur) {
  m_echec = {erreur, DescriptionErreur(erreur)};
  return false;
}
