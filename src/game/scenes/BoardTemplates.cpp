/*
 * Pairs each template name with a builder that creates the object under a given parent and adds
 * its cell component. Every template is a function-local static, built on the first call and
 * handed out by reference afterwards. Inner cells draw their pieces from one shared list, while
 * border cells get a single end piece.
 */
#include "game/scenes/BoardTemplates.h"

#include "engine/core/GameObject.h"
#include "game/board/BorderCell.h"
#include "game/board/Cell.h"
#include "game/scenes/ShapeTemplates.h"
#include "game/scenes/WaterfallTemplate.h"

namespace rivulet::game::BoardTemplates {
namespace {

// One list for every inner cell of every board.
const engine::TemplateList& InnerPieces() {
    // Built on first use, so it does not depend on the order in which static objects of different
    // source files are initialised.
    static const engine::TemplateList pieces(ShapeTemplates::AllInner());
    return pieces;
}

} // namespace

const engine::ObjectTemplate& BoardHolder() {
    static const engine::ObjectTemplate holder{kBoardHolder, [](engine::Transform* parent) {
                                                   return engine::GameObject::Create(kBoardHolder, parent);
                                               }};
    return holder;
}

const engine::ObjectTemplate& InnerCell() {
    static const engine::ObjectTemplate cell{kCell, [](engine::Transform* parent) {
                                                 engine::GameObject* object =
                                                     engine::GameObject::Create(kCell, parent);
                                                 // Runs for each cell created, not when the template
                                                 // is registered, so the piece list is first needed
                                                 // when the first inner cell is built.
                                                 object->AddComponent<Cell>()->CellTemplates = InnerPieces();
                                                 return object;
                                             }};
    return cell;
}

const engine::ObjectTemplate& BorderCell() {
    static const engine::ObjectTemplate cell{
        kBorderCell, [](engine::Transform* parent) {
            engine::GameObject* object = engine::GameObject::Create(kBorderCell, parent);
            // The class needs its namespace here, because the plain name finds this function
            // instead.
            object->AddComponent<game::BorderCell>()->CellTemplates = {ShapeTemplates::BorderEnd()};
            return object;
        }};
    return cell;
}

void RegisterAll() {
    engine::Templates::Register(BoardHolder());
    engine::Templates::Register(InnerCell());
    engine::Templates::Register(BorderCell());
    // The pieces are also registered under their own names, besides being reachable through the
    // inner cell's list.
    for (const engine::ObjectTemplate& piece : ShapeTemplates::AllInner())
        engine::Templates::Register(piece);
    engine::Templates::Register(ShapeTemplates::BorderEnd());
    engine::Templates::Register(WaterfallTemplate::Get());
}

} // namespace rivulet::game::BoardTemplates
