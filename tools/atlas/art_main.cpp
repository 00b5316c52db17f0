// lumora_art: the build steps that turn assets/art/ into build/res/.
//
//   lumora_art expand <template.svg> <out.svg> [--sets FILE] [--set NAME]... [--include DIR]...
//                     [--depfile FILE [--depfile-target FILE]] [name=value]...
//       Expands an SVG template (tools/atlas/SvgTemplate.h). Parameters: the "global" set,
//       then each --set in order, then name=value arguments. The depfile lists the
//       template, the sets file and every part read, for the build's dependency scan, as
//       prerequisites of the depfile target (default: the expanded SVG; the build names
//       the picture rasterised from it, the step's real output).
//   lumora_art pack <list file> <index.plist>
//       Packs the pictures of a list file into an atlas (tools/atlas/AtlasPacker.h).
//   lumora_art convert <in.png> <out.png|out.jpg> [WxH]
//       Copies a rasterised picture to its place in res/, as JPEG when the name ends in
//       .jpg, after checking its size.
//
// Every error names the asset it is about and makes the step fail.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tools/atlas/AtlasPacker.h"
#include "tools/atlas/SvgTemplate.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "lumora_art: error: %s\n", message.c_str());
    return 1;
}

int usage() {
    std::fputs(
        "usage: lumora_art expand <template.svg> <out.svg> [--sets FILE] [--set NAME]...\n"
        "                         [--include DIR]... [--depfile FILE [--depfile-target FILE]]\n"
        "                         [name=value]...\n"
        "       lumora_art pack <list file> <index.plist>\n"
        "       lumora_art convert <in.png> <out.png|out.jpg> [WxH]\n",
        stderr);
    return 2;
}

// Make-style depfile paths: spaces escaped.
std::string depPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#')
            out += '\\';
        out += c;
    }
    return out;
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            error = path + ": cannot write";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        error = path + ": cannot write: " + ec.message();
        return false;
    }
    return true;
}

int expand(int argc, char** argv) {
    if (argc < 4)
        return usage();
    const std::string templatePath = argv[2], outPath = argv[3];
    std::string setsPath, depfile, depTarget;
    std::vector<std::string> setNames, includes;
    atlas::Params overrides;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--sets" || a == "--set" || a == "--include" || a == "--depfile" ||
             a == "--depfile-target") &&
            i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--sets")
                setsPath = v;
            else if (a == "--set")
                setNames.push_back(v);
            else if (a == "--include")
                includes.push_back(v);
            else if (a == "--depfile-target")
                depTarget = v;
            else
                depfile = v;
        } else if (auto eq = a.find('='); eq != std::string::npos && eq > 0) {
            overrides[a.substr(0, eq)] = a.substr(eq + 1);
        } else {
            return usage();
        }
    }
    std::ifstream in(templatePath, std::ios::binary);
    if (!in)
        return fail(templatePath + ": cannot read the SVG source (needed for " + outPath + ")");
    std::ostringstream text;
    text << in.rdbuf();

    atlas::Params params;
    std::string error;
    if (!setsPath.empty()) {
        std::map<std::string, atlas::Params> sets;
        if (!atlas::readSets(setsPath, sets, error))
            return fail(error);
        auto apply = [&](const std::string& name) {
            auto it = sets.find(name);
            if (it == sets.end())
                return false;
            for (const auto& [k, v] : it->second)
                params[k] = v;
            return true;
        };
        apply("global");
        for (const std::string& name : setNames)
            if (!apply(name))
                return fail(templatePath + ": set [" + name + "] is not in " + setsPath);
    } else if (!setNames.empty()) {
        return fail(templatePath + ": --set without --sets");
    }
    for (const auto& [k, v] : overrides)
        params[k] = v;
    // The template's own folder is searched first, then the given ones.
    includes.insert(includes.begin(), std::filesystem::path(templatePath).parent_path().string());

    atlas::Expansion expansion;
    if (!atlas::expandTemplate(text.str(), templatePath, params, includes, expansion, error))
        return fail(error);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(outPath).parent_path(), ec);
    if (!writeFileAtomically(outPath, expansion.text, error))
        return fail(error);
    if (!depfile.empty()) {
        std::string deps = depPath(depTarget.empty() ? outPath : depTarget) + ":";
        deps += " " + depPath(templatePath);
        if (!setsPath.empty())
            deps += " " + depPath(setsPath);
        for (const std::string& f : expansion.files)
            deps += " \\\n " + depPath(f);
        deps += "\n";
        if (!writeFileAtomically(depfile, deps, error))
            return fail(error);
    }
    return 0;
}

int pack(int argc, char** argv) {
    if (argc != 4)
        return usage();
    std::vector<atlas::ListEntry> entries;
    std::string error, report;
    if (!atlas::readList(argv[2], entries, error))
        return fail(error);
    if (!atlas::buildAtlas(entries, argv[3], atlas::Options(), error, report))
        return fail(std::string(argv[3]) + ": " + error);
    std::fputs(report.c_str(), stdout);
    return 0;
}

int convert(int argc, char** argv) {
    if (argc != 4 && argc != 5)
        return usage();
    const std::string in = argv[2], out = argv[3];
    engine::Image image;
    std::string error;
    if (!engine::Image::load(in, image, error))
        return fail(error);
    if (argc == 5) {
        int w = 0, h = 0;
        if (std::sscanf(argv[4], "%dx%d", &w, &h) != 2)
            return usage();
        if (image.width != w || image.height != h)
            return fail(in + ": picture " + out + " is " + std::to_string(image.width) + " x " +
                        std::to_string(image.height) + " pixels, expected " + argv[4]);
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
    const bool jpeg = out.size() > 4 && (out.compare(out.size() - 4, 4, ".jpg") == 0 ||
                                         out.compare(out.size() - 4, 4, ".JPG") == 0);
    if (!jpeg)
        return image.savePng(out, error) ? 0 : fail(error);
    // JPEG has no alpha: flatten onto white first.
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const unsigned a = image.pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            image.pixels[i + c] =
                static_cast<std::uint8_t>((image.pixels[i + c] * a + 255u * (255u - a)) / 255u);
        image.pixels[i + 3] = 255;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return fail(out + ": " + SDL_GetError());
    const std::string partial = out + ".part";
    const int rc = IMG_SaveJPG(surface, partial.c_str(), 90);
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::filesystem::remove(partial, ec);
        return fail(out + ": cannot write JPEG: " + IMG_GetError());
    }
    std::filesystem::rename(partial, out, ec);
    if (ec)
        return fail(out + ": " + ec.message());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    if (command == "expand")
        return expand(argc, argv);
    if (command == "pack")
        return pack(argc, argv);
    if (command == "convert")
        return convert(argc, argv);
    return usage();
}
