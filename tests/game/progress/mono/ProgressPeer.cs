// The other side of the save-file format: the progress classes as a .NET program declares
// them, written and read with the platform's standard binary serializer. The C++ tests run
// this peer to check that files travel both ways.
//
//   mono Rivulet.exe write FILE PROGRESS   serializes PROGRESS into FILE
//   mono Rivulet.exe read FILE             deserializes FILE and prints its PROGRESS
//
// PROGRESS lists chapters separated by '/', each a comma-separated list of level states,
// for example "2,-1/-1"; "null" stands for a Saves without a chapter list.
//
// Compiled as the library "Rivulet, Version=1.0.0.0", the name our writer records.

using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public enum LevelStateEnum { Locked = -2, Open = -1, Passed = 0, OneStar = 1, TwoStars = 2, ThreeStars = 3 }

[Serializable]
public class SaveGame { }

[Serializable]
public class LevelsData {
    public List<LevelStateEnum> LevelsState = new List<LevelStateEnum>();
    public string name = "";
}

[Serializable]
public class Saves : SaveGame {
    public List<LevelsData> ChaptersData;
}

public static class ProgressPeer {
    public static int Main(string[] args) {
        try {
            if (args.Length == 3 && args[0] == "write") {
                Write(args[1], Parse(args[2]));
                return 0;
            }
            if (args.Length == 2 && args[0] == "read") {
                Console.Write(Format(Read(args[1])));
                return 0;
            }
            Console.Error.WriteLine("usage: write FILE PROGRESS | read FILE");
            return 2;
        } catch (Exception error) {
            Console.Error.WriteLine(error.Message);
            return 1;
        }
    }

    // Lists grow one item at a time, as the game's lists do.
    static Saves Parse(string text) {
        var saves = new Saves();
        if (text == "null") return saves;
        saves.ChaptersData = new List<LevelsData>();
        foreach (string chapter in text.Split('/')) {
            var data = new LevelsData();
            foreach (string state in chapter.Split(','))
                data.LevelsState.Add((LevelStateEnum)int.Parse(state));
            saves.ChaptersData.Add(data);
        }
        return saves;
    }

    static string Format(Saves saves) {
        if (saves.ChaptersData == null) return "null";
        return string.Join("/", saves.ChaptersData.Select(
            chapter => string.Join(",", chapter.LevelsState.Select(state => ((int)state).ToString()))));
    }

    static void Write(string file, Saves saves) {
        using (var stream = File.Create(file)) new BinaryFormatter().Serialize(stream, saves);
    }

    static Saves Read(string file) {
        using (var stream = File.OpenRead(file)) {
            object graph = new BinaryFormatter().Deserialize(stream);
            var saves = graph as Saves;
            if (saves == null) throw new InvalidDataException("the file's root is not a Saves");
            return saves;
        }
    }
}
