#pragma once
// The count of companies per category of the whole database, printed from
// the counter under the company tree.

class FormProspect;

namespace ComptageCategories {

inline constexpr const char* kTitre = "Nombre de contacts pas catégories";
inline constexpr const char* kRequete =
    "Select categorie, count(num) as Total from societes group by categorie order by categorie";

void NbContacts_Click(FormProspect& ecran);

}  // namespace ComptageCategories
